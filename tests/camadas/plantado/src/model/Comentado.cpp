// Includes the preprocessor takes, after a comment.
/**/ #include "app/Servico.h"
# /* */ include "app/Servico.h"
