// tela uses quadro, below it, and base: as the layers allow.
int quadro();
int base();
int tela() { return base(); }
int telaComQuadro() { return quadro(); }
