-- Objects present in every catalog, the main one and each insurer's.
-- Every text column is declared COLLATE NOCASE: the server compares and orders texts without regard
-- to case, so a key or a name typed in another case finds the same rows on both engines.
-- A key that is not the row number ("int PRIMARY KEY", not "integer") is declared NOT NULL: SQLite
-- would otherwise store a row without its key where the server refuses it.

-- Operators: the login reads them in the main catalog, the insurer choice re-reads them in the insurer's.
CREATE TABLE AutOperadores (
    operadores_ID int NOT NULL PRIMARY KEY,
    nomope varchar(50) COLLATE NOCASE,
    claveope varchar(15) COLLATE NOCASE,
    clase_opera smallint NOT NULL DEFAULT 1,
    NroIngreso int NOT NULL,
    cod_sucursal smallint,
    Cod_Agencia smallint,
    ID_MInstituciones int,
    Matricula int,
    Nro_Proveedor int,
    Nro_Responsable int
);
CREATE INDEX AutOperadores_NroIngreso ON AutOperadores (NroIngreso);

CREATE TABLE clases (
    clase_opera smallint NOT NULL PRIMARY KEY,
    Descripcion varchar(30) COLLATE NOCASE,
    Nivel smallint
);

-- Insurers an operator may not use.
CREATE TABLE TOpObSocNO (
    TOpObSocNO_ID integer PRIMARY KEY,
    operadores_ID int NOT NULL,
    CodObSoc int NOT NULL
);
CREATE INDEX TOpObSocNO_Operador ON TOpObSocNO (operadores_ID, CodObSoc);

-- Parameter row 1 and institution row 1.
CREATE TABLE Tparam (
    Numero int NOT NULL PRIMARY KEY,
    Cod_Sucursal smallint,
    TipoCupon smallint,
    ControlaPlan smallint,
    CaminoURLImg varchar(200) COLLATE NOCASE
);

CREATE TABLE Tentidad (
    Cod_Entidad int NOT NULL PRIMARY KEY,
    Nombre_RSocial varchar(60) COLLATE NOCASE,
    MuestraDiagAmb tinyint,
    VersionOnLine varchar(30) COLLATE NOCASE
);

-- The server clock: GETDATE() of the embedded engine, the function every connection of the program
-- registers (pinned by tests, or by QUORVALINDO_SERVER_DATE). A value without a declared type: the
-- engine types it by its text, a date. No CAST to datetime here: in SQLite that takes NUMERIC
-- affinity and cuts the text to its year.
CREATE VIEW FechaServidor AS
SELECT getdate() AS FechaServidor;
