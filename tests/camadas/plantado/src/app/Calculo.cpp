int calculo() { return 2; }
