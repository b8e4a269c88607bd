// Builds only with the precompiled header, which holds a header of app; no
// include names it, and it leaves no symbol.
int margem() { return Margem; }
