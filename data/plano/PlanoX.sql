-- Banco de dados vazio de um plano (Bin/PlanoX.mdb). Todo arquivo de plano
-- (.plnx) nasce como cópia byte a byte deste banco: nenhuma tabela, coluna ou
-- índice é criado pelo programa. Os padrões abaixo preenchem as colunas que a
-- carga converte e que a criação de um plano novo não grava.
PRAGMA page_size = 4096;
PRAGMA journal_mode = DELETE;

CREATE TABLE Plano (
    PlnSig        TEXT    NOT NULL COLLATE NOCASE,
    Plnnom        TEXT,
    modnom        TEXT    COLLATE NOCASE,
    PlnNomEmp     TEXT,
    PlnRespNom    TEXT,
    PlnRespEnd    TEXT,
    PlnSen        TEXT,
    PlnCab        TEXT,
    PlnRod        TEXT,
    Plndsc        TEXT,
    PlnObs        TEXT,
    plnsis        INTEGER NOT NULL DEFAULT 0,
    PlnDatIniPln  TEXT,
    PlnDatIniImp  TEXT,
    Plndatini     TEXT,
    PlndatEnt     TEXT,
    PlnPeriodo    INTEGER NOT NULL DEFAULT 4,
    PlnQtdPro     INTEGER NOT NULL DEFAULT 1,
    PlnRecFat     INTEGER NOT NULL DEFAULT 0,
    PlnNumPag     INTEGER NOT NULL DEFAULT 1,
    PlnFitToPage  INTEGER NOT NULL DEFAULT 1,
    PlnZoomMin    INTEGER NOT NULL DEFAULT 0,
    PlnNivQue     INTEGER NOT NULL DEFAULT 1,
    PlnBackup     INTEGER NOT NULL DEFAULT 1,
    PlnMin        INTEGER NOT NULL DEFAULT 10,
    PlnTStamp     TEXT,

    -- Estilo do texto dos tópicos (nível 0)
    EstTexPadDsc         TEXT    NOT NULL DEFAULT 'Texto dos tópicos do plano',
    EstTexPadTit         TEXT    NOT NULL DEFAULT 'Texto Padrão',
    EstTexPadFon         TEXT    NOT NULL DEFAULT 'Liberation Serif',
    EstTexPadTamFon      INTEGER NOT NULL DEFAULT 11,
    EstTexPadEfeito      INTEGER NOT NULL DEFAULT 0,
    EstTexPadCor         INTEGER NOT NULL DEFAULT 0,
    EstTexPadAlinhamento INTEGER NOT NULL DEFAULT 3,

    -- Títulos dos tópicos de nível 1 a 4
    EstTopNiv1Dsc         TEXT    NOT NULL DEFAULT 'Títulos dos tópicos de nível 1',
    EstTopNiv1Tit         TEXT    NOT NULL DEFAULT 'Título Nível 1',
    EstTopNiv1Fon         TEXT    NOT NULL DEFAULT 'Liberation Sans',
    EstTopNiv1TamFon      INTEGER NOT NULL DEFAULT 16,
    EstTopNiv1Efeito      INTEGER NOT NULL DEFAULT 1,
    EstTopNiv1Cor         INTEGER NOT NULL DEFAULT 0,
    EstTopNiv1Alinhamento INTEGER NOT NULL DEFAULT 0,

    EstTopNiv2Dsc         TEXT    NOT NULL DEFAULT 'Títulos dos tópicos de nível 2',
    EstTopNiv2Tit         TEXT    NOT NULL DEFAULT 'Título Nível 2',
    EstTopNiv2Fon         TEXT    NOT NULL DEFAULT 'Liberation Sans',
    EstTopNiv2TamFon      INTEGER NOT NULL DEFAULT 14,
    EstTopNiv2Efeito      INTEGER NOT NULL DEFAULT 1,
    EstTopNiv2Cor         INTEGER NOT NULL DEFAULT 0,
    EstTopNiv2Alinhamento INTEGER NOT NULL DEFAULT 0,

    EstTopNiv3Dsc         TEXT    NOT NULL DEFAULT 'Títulos dos tópicos de nível 3',
    EstTopNiv3Tit         TEXT    NOT NULL DEFAULT 'Título Nível 3',
    EstTopNiv3Fon         TEXT    NOT NULL DEFAULT 'Liberation Sans',
    EstTopNiv3TamFon      INTEGER NOT NULL DEFAULT 12,
    EstTopNiv3Efeito      INTEGER NOT NULL DEFAULT 1,
    EstTopNiv3Cor         INTEGER NOT NULL DEFAULT 0,
    EstTopNiv3Alinhamento INTEGER NOT NULL DEFAULT 0,

    EstTopNiv4Dsc         TEXT    NOT NULL DEFAULT 'Títulos dos tópicos de nível 4',
    EstTopNiv4Tit         TEXT    NOT NULL DEFAULT 'Título Nível 4',
    EstTopNiv4Fon         TEXT    NOT NULL DEFAULT 'Liberation Sans',
    EstTopNiv4TamFon      INTEGER NOT NULL DEFAULT 12,
    EstTopNiv4Efeito      INTEGER NOT NULL DEFAULT 3,
    EstTopNiv4Cor         INTEGER NOT NULL DEFAULT 0,
    EstTopNiv4Alinhamento INTEGER NOT NULL DEFAULT 0,

    CONSTRAINT PrimaryKey PRIMARY KEY (PlnSig)
);

CREATE TABLE Informacao (
    PlnSig    TEXT    NOT NULL COLLATE NOCASE,
    TopCod    INTEGER NOT NULL,
    InfSta    INTEGER NOT NULL DEFAULT 2,
    InfTopTit TEXT,
    infval    TEXT,
    CONSTRAINT PrimaryKey PRIMARY KEY (PlnSig, TopCod)
);

CREATE TABLE Anotacao (
    PlnSig   TEXT NOT NULL COLLATE NOCASE,
    Texto    TEXT,
    Planilha BLOB,
    CONSTRAINT PrimaryKey PRIMARY KEY (PlnSig)
);

CREATE TABLE Versao (
    versao TEXT NOT NULL
);

INSERT INTO Versao (versao) VALUES ('10!');
