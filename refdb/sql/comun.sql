-- Objects present in every catalog, the main one and each insurer's.

-- Operators: the login reads them in the main catalog, the insurer choice re-reads them in the insurer's.
CREATE TABLE AutOperadores (
    operadores_ID int PRIMARY KEY,
    nomope varchar(50),
    claveope varchar(15),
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
    clase_opera smallint PRIMARY KEY,
    Descripcion varchar(30),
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
    Numero int PRIMARY KEY,
    Cod_Sucursal smallint,
    TipoCupon smallint,
    ControlaPlan smallint,
    CaminoURLImg varchar(200)
);

CREATE TABLE Tentidad (
    Cod_Entidad int PRIMARY KEY,
    Nombre_RSocial varchar(60),
    MuestraDiagAmb tinyint,
    VersionOnLine varchar(30)
);

-- The server clock. A row with a date in FechaFija pins it (tests); without one the view answers the
-- local time of the machine that holds the files. No CAST here: a CAST to datetime takes NUMERIC
-- affinity in SQLite and would cut the text to its year; the value stays "yyyy-MM-dd HH:mm:ss".
CREATE TABLE TRelojServidor (
    FechaFija datetime
);

CREATE VIEW FechaServidor AS
SELECT COALESCE((SELECT FechaFija FROM TRelojServidor WHERE FechaFija IS NOT NULL LIMIT 1),
                strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')) AS FechaServidor;
