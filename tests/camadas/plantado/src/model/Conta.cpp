// A function of app declared by hand: no header of app is read.
int calculo();
int conta() { return calculo(); }
