// Owner of the shared precompiled header (see bv_precompile).
