int emprestada() { return 3; }
