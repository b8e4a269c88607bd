// The source of the target that builds the shared precompiled header.
int pch() { return 0; }
