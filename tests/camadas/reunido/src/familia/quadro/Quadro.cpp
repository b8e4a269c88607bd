// A function of tela declared by hand: no header of tela is read.
int tela();
int quadro() { return tela() + 1; }
