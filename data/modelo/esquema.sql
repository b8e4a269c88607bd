-- Banco de dados de modelos (BraventoX.mdb). Chaves de texto sem distinção
-- de maiúsculas; toda tabela lida por chave tem chave primária.

CREATE TABLE Modelo (
    ModNom       TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ModSis       INTEGER NOT NULL DEFAULT 0,
    ModDscRes    TEXT,
    ModDsc       TEXT,
    ModIco       TEXT NOT NULL,
    ModTopPla    INTEGER NOT NULL,
    ModEntDadPla INTEGER NOT NULL,
    ModWBNom     TEXT,
    ModWBENom    TEXT,
    ModClsNom    TEXT,
    ModMaxpro    INTEGER NOT NULL,
    ModhelpFile  TEXT
);

CREATE TABLE ModeloPropriedade (
    ModNom TEXT COLLATE NOCASE NOT NULL REFERENCES Modelo (ModNom),
    PrpNom TEXT COLLATE NOCASE NOT NULL,
    PrpVal,
    PRIMARY KEY (ModNom, PrpNom)
);

CREATE TABLE Topico (
    TopCod       INTEGER NOT NULL PRIMARY KEY,
    Topsis       INTEGER NOT NULL DEFAULT 0,
    TopNom       TEXT,
    TopTip       TEXT COLLATE NOCASE,
    TopEntDadKey TEXT COLLATE NOCASE
);

CREATE TABLE TopicoModelo (
    ModNom       TEXT COLLATE NOCASE NOT NULL REFERENCES Modelo (ModNom),
    TopCod       INTEGER NOT NULL REFERENCES Topico (TopCod),
    TmdTip       TEXT COLLATE NOCASE,
    TmdOrd       INTEGER NOT NULL,
    TMdPai       INTEGER NOT NULL DEFAULT 0,
    TMdNiv       INTEGER NOT NULL,
    TMdMinPro    INTEGER NOT NULL DEFAULT 0,
    toptit       TEXT,
    TopContextID TEXT NOT NULL DEFAULT '',
    TopPlaInd    INTEGER NOT NULL DEFAULT 0,
    orinum       INTEGER,
    Exenum       INTEGER,
    TopStaDef    INTEGER,
    PRIMARY KEY (ModNom, TopCod)
);
CREATE INDEX TopicoModeloOrdem ON TopicoModelo (ModNom, TmdOrd);
CREATE INDEX TopicoModeloPai ON TopicoModelo (ModNom, TMdPai);

CREATE TABLE Parametro (
    ParCod   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ParDsc   TEXT NOT NULL,
    ParConst INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE TopicoParametro (
    TopCod INTEGER NOT NULL REFERENCES Topico (TopCod),
    ParCod TEXT COLLATE NOCASE NOT NULL REFERENCES Parametro (ParCod),
    TpaSai INTEGER,
    TpaCel TEXT NOT NULL,
    PRIMARY KEY (TopCod, ParCod)
);
CREATE INDEX TopicoParametroPar ON TopicoParametro (ParCod);

CREATE TABLE Orientacao (
    OriNum INTEGER NOT NULL PRIMARY KEY,
    OriTxt TEXT
);

CREATE TABLE Exemplo (
    ExeNum INTEGER NOT NULL PRIMARY KEY,
    ExeDsc TEXT
);

CREATE TABLE Msgerro (
    MsgErrTip INTEGER NOT NULL,
    MsgErrNum INTEGER NOT NULL,
    MsgDes    TEXT,
    MsgAjuda  TEXT,
    PRIMARY KEY (MsgErrTip, MsgErrNum)
);
