-- An insurer's catalog: its settings, institutions, beneficiaries and orders.

-- Key-value settings read one by one ("NroObSocWeb", "Tramos", ...).
CREATE TABLE TParamEspecial (
    TParamEspecial_ID integer PRIMARY KEY,
    NombreCpo varchar(30) COLLATE NOCASE NOT NULL,
    ValorCpo varchar(100) COLLATE NOCASE
);
CREATE INDEX TParamEspecial_Nombre ON TParamEspecial (NombreCpo);

CREATE TABLE MInstituciones (
    ID_MInstituciones int NOT NULL PRIMARY KEY,
    Descripcion varchar(60) COLLATE NOCASE,
    CUIT varchar(13) COLLATE NOCASE,
    TipPres smallint
);

-- The provider behind an entry number, with its tax id.
CREATE VIEW qryOL_Prestador AS
SELECT AutOperadores.NroIngreso, MInstituciones.ID_MInstituciones, MInstituciones.Descripcion,
       MInstituciones.CUIT
FROM AutOperadores INNER JOIN MInstituciones
     ON AutOperadores.ID_MInstituciones = MInstituciones.ID_MInstituciones;

-- Practices an institution may authorise for an insurer (its own list).
CREATE TABLE TInsPracAut (
    TInsPracAut_ID integer PRIMARY KEY,
    Cod_ObSoc int NOT NULL,
    ID_MInstituciones int NOT NULL,
    Cod_Practica varchar(10) COLLATE NOCASE NOT NULL,
    LimiteEdad smallint
);
CREATE INDEX TInsPracAut_ObSoc ON TInsPracAut (Cod_ObSoc, ID_MInstituciones);

CREATE TABLE TPlanes (
    ID_TPlanes integer PRIMARY KEY,
    Cod_Plan smallint NOT NULL,
    Descripcion varchar(40) COLLATE NOCASE
);

-- People and beneficiaries, keyed by document.
CREATE TABLE MPersonas (
    MPersonas_ID integer PRIMARY KEY,
    Tipo_Documento tinyint NOT NULL,
    Nro_Documento int NOT NULL,
    Nombre_RSocial varchar(60) COLLATE NOCASE,
    Fecha_Nac datetime,
    Sexo char(1) COLLATE NOCASE,
    Domicilio varchar(60) COLLATE NOCASE
);
CREATE UNIQUE INDEX MPersonas_Documento ON MPersonas (Tipo_Documento, Nro_Documento);
-- Searches by the start of the surname (LIKE 'GOMEZ%').
CREATE INDEX MPersonas_Nombre ON MPersonas (Nombre_RSocial);

CREATE TABLE MBeneficiarios (
    MBeneficiarios_ID integer PRIMARY KEY,
    Tipo_Documento tinyint NOT NULL,
    Nro_Documento int NOT NULL,
    NroAfil varchar(20) COLLATE NOCASE,
    Cod_Plan smallint,
    Fecha_Alta datetime,
    Fecha_Baja datetime
);
CREATE UNIQUE INDEX MBeneficiarios_Documento ON MBeneficiarios (Tipo_Documento, Nro_Documento);
CREATE INDEX MBeneficiarios_NroAfil ON MBeneficiarios (NroAfil);

-- Order lines: an order is the rows sharing Nro_Orden and Cod_Sucursal.
CREATE TABLE Consumo (
    Consumo_ID integer PRIMARY KEY,
    Nro_Orden int NOT NULL,
    Cod_Sucursal smallint NOT NULL,
    estado smallint NOT NULL DEFAULT 0,
    nro_operador int,
    Cod_Agencia smallint,
    NroHoja smallint,
    Clase smallint NOT NULL DEFAULT 0,
    Tipo_Documento tinyint,
    Nro_Documento int,
    Cod_ObraSocial int,
    Cod_Plan smallint,
    Cod_MedEfec int,
    Cod_MedPres int,
    Cod_Practica varchar(10) COLLATE NOCASE,
    Cantidad smallint,
    Fecha_Autoriza datetime,
    Fecha_proceso datetime,
    NivelAudi tinyint,
    Coseguro money,
    CoseguroACobrar money,
    ImporteOrig money,
    Observa varchar(255) COLLATE NOCASE,
    Diagno varchar(50) COLLATE NOCASE,
    ID_TDiagnostico int,
    TipoConsumo tinyint,
    MInstituciones_ID int,
    Motivo smallint,
    Fecha_Desde datetime,
    Fecha_Hasta datetime,
    Dias smallint,
    Piso smallint,
    TipoInterna smallint,
    NroHab varchar(10) COLLATE NOCASE,
    FacturadoSN bit,
    Fecha_Anul datetime,
    Nro_envio int,
    -- The monthly-maximum flag the ambulatory window binds (its grid has no column for it).
    SuperaCtlMax tinyint
);
CREATE INDEX Consumo_Orden ON Consumo (Nro_Orden, Cod_Sucursal);
CREATE INDEX Consumo_Documento ON Consumo (Tipo_Documento, Nro_Documento);
CREATE INDEX Consumo_Estado ON Consumo (estado, Clase);
-- The follow-up lists and the usage checks read a period: by date, by operator and date, by state
-- and date.
CREATE INDEX Consumo_Fecha ON Consumo (Fecha_Autoriza);
CREATE INDEX Consumo_OperadorFecha ON Consumo (nro_operador, Fecha_Autoriza);
CREATE INDEX Consumo_EstadoFecha ON Consumo (estado, Fecha_Autoriza);
-- The order look-up groups an institution's lines by order: this index yields the groups in order
-- and holds every column the grouping reads, so its first page comes before the last line is read.
CREATE INDEX Consumo_InstitucionOrden ON Consumo (MInstituciones_ID, Nro_Orden, Fecha_Autoriza, Tipo_Documento,
    Nro_Documento, estado, Cod_Plan, Clase);

-- Branch counters: Nro_Orden is the next number to hand out.
CREATE TABLE tsucursal (
    cod_sucursal smallint NOT NULL PRIMARY KEY,
    Nro_Orden int NOT NULL
);

-- One row per stored order: who stored it, where from, with which client.
CREATE TABLE AutVersion (
    AutVersion_ID integer PRIMARY KEY,
    operadores_ID int,
    NamePuesto varchar(50) COLLATE NOCASE,
    VersionOnLine varchar(30) COLLATE NOCASE,
    Nro_Orden int
);
CREATE INDEX AutVersion_Orden ON AutVersion (Nro_Orden);

-- Auditors' notes of an order.
CREATE TABLE TMensajes (
    TMensajes_ID integer PRIMARY KEY,
    Nro_Orden int NOT NULL,
    Cod_Sucursal smallint NOT NULL,
    Mensaje_Auditor2 text COLLATE NOCASE
);
CREATE INDEX TMensajes_Orden ON TMensajes (Nro_Orden, Cod_Sucursal);
