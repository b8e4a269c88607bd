// Compiled into model, though it is app's.
int emprestado() { return 3; }
