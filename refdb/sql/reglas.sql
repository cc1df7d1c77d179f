-- Insurer catalog: the tables and views of subsystem "reglas" (run after obrasocial.sql).
-- In the rule tables a 0 in a key column means any value.

-- Plans: whether the plan charges no co-payment, and the plan group co-payment rules name.
ALTER TABLE TPlanes ADD COLUMN NoCobraCoseguro tinyint;
ALTER TABLE TPlanes ADD COLUMN GrupoPlan int;
-- The institution's default fee-schedule type.
ALTER TABLE MInstituciones ADD COLUMN Cod_TipAra int;

-- The nomenclator (made by busqueda.sql, which runs first): its segment index and the fee units
-- that value each practice.
CREATE INDEX TNomenc_Segmento ON TNomenc (CodSegmento);
ALTER TABLE TNomenc ADD COLUMN Cant_GalEsp money;
ALTER TABLE TNomenc ADD COLUMN Cant_Ayudan money;
ALTER TABLE TNomenc ADD COLUMN Cant_GalAyu money;
ALTER TABLE TNomenc ADD COLUMN Cant_GalAne money;
ALTER TABLE TNomenc ADD COLUMN Cant_GalQui money;
ALTER TABLE TNomenc ADD COLUMN Cod_UniGto varchar(4) COLLATE NOCASE;
ALTER TABLE TNomenc ADD COLUMN Cod_UniHon varchar(4) COLLATE NOCASE;
ALTER TABLE TNomenc ADD COLUMN Cod_TipNmc tinyint;

-- Restriction rules and their messages.
CREATE TABLE TMjeRest (
    Codigo int NOT NULL PRIMARY KEY,
    Descripcion varchar(255) COLLATE NOCASE
);
CREATE TABLE MRestAfiPrac (
    MRestAfiPrac_ID integer PRIMARY KEY,
    Obra_Social int NOT NULL DEFAULT 0,
    Cod_Plan int NOT NULL DEFAULT 0,
    NROAFI float,
    Cod_Practi varchar(10) COLLATE NOCASE NOT NULL,
    Cant_Practi smallint,
    AutorizaSN bit,
    NivelAuditoria tinyint,
    Periodo tinyint,
    CantDias smallint,
    CodMje int
);
CREATE INDEX MRestAfiPrac_Practi ON MRestAfiPrac (Cod_Practi);
-- On-line rules: also by on-line segment and institution; a NULL practice is any practice.
CREATE TABLE MRestAfiPracOL (
    MRestAfiPracOL_ID integer PRIMARY KEY,
    Obra_Social int NOT NULL DEFAULT 0,
    Cod_Plan int NOT NULL DEFAULT 0,
    MInstituciones_ID int NOT NULL DEFAULT 0,
    CodSegAutOL smallint NOT NULL DEFAULT 0,
    Cod_Practi varchar(10) COLLATE NOCASE,
    Cant_Practi smallint,
    Periodo tinyint,
    CantDias smallint,
    NivelAuditoria tinyint,
    CodMje int,
    CantItem smallint
);
CREATE INDEX MRestAfiPracOL_Practi ON MRestAfiPracOL (Cod_Practi);

-- Waiting periods: definitions (a practice or a segment), descriptions and the assignments to a
-- beneficiary (document, plan 0) or to a plan (document 0).
CREATE TABLE TCarencias (
    Cod_Carencia int NOT NULL PRIMARY KEY,
    Descripcion varchar(60) COLLATE NOCASE
);
CREATE TABLE MCarencias (
    Cod_Carencia int NOT NULL PRIMARY KEY,
    Cod_Practi varchar(10) COLLATE NOCASE,
    CodSegmento smallint,
    NivelAuditoria tinyint
);
CREATE TABLE RPlanCaren (
    RPlanCaren_ID integer PRIMARY KEY,
    Cod_Carencia int NOT NULL,
    ID_TPlanes int NOT NULL DEFAULT 0,
    Tipo_Documento tinyint NOT NULL DEFAULT 0,
    Nro_Documento int NOT NULL DEFAULT 0,
    CantDias int
);
CREATE INDEX RPlanCaren_Documento ON RPlanCaren (Tipo_Documento, Nro_Documento);
CREATE INDEX RPlanCaren_Plan ON RPlanCaren (ID_TPlanes);

-- Price lists: by practice number or by segment, valid from UltFecPreMod.
CREATE TABLE APrecios (
    APrecios_ID integer PRIMARY KEY,
    Tipo char(1) COLLATE NOCASE NOT NULL,
    CodNum int NOT NULL DEFAULT 0,
    CodSegmento smallint NOT NULL DEFAULT 0,
    UltFecPreMod datetime NOT NULL,
    Cod_Prestador int NOT NULL DEFAULT 0,
    TipPres tinyint NOT NULL DEFAULT 0,
    Matricula int NOT NULL DEFAULT 0,
    Obra_Social int NOT NULL DEFAULT 0,
    Cod_Plan int NOT NULL DEFAULT 0,
    Precio money,
    PrecioGto money,
    PrecioAfi money,
    PrecioPub money
);
CREATE INDEX APrecios_CodNum ON APrecios (Tipo, CodNum);
CREATE INDEX APrecios_Segmento ON APrecios (Tipo, CodSegmento);

-- Co-payment rules: by practice code (a family ends in "00" levels; "00.00.00" is any practice of
-- the segment), insurer, plan, plan group, agency and age band.
CREATE TABLE RCoseguros (
    RCoseguros_ID integer PRIMARY KEY,
    Cod_Practi varchar(10) COLLATE NOCASE NOT NULL,
    CodSegmento smallint NOT NULL DEFAULT 0,
    Obra_Social int NOT NULL DEFAULT 0,
    Cod_Plan int NOT NULL DEFAULT 0,
    GrupoPlan int NOT NULL DEFAULT 0,
    Cod_Agencia smallint NOT NULL DEFAULT 0,
    Min_Edad smallint NOT NULL DEFAULT 0,
    Max_Edad smallint NOT NULL DEFAULT 999,
    Coseguro money,
    PorcenSN tinyint NOT NULL DEFAULT 0,
    Cant_Practi smallint NOT NULL DEFAULT 0,
    Periodo tinyint NOT NULL DEFAULT 0,
    CantDias smallint NOT NULL DEFAULT 0,
    GrupoSN bit NOT NULL DEFAULT 0,
    Grupo_Coseguro tinyint NOT NULL DEFAULT 0,
    Cant_Grupo smallint NOT NULL DEFAULT 0,
    CosPosTope money
);
CREATE INDEX RCoseguros_Practi ON RCoseguros (Cod_Practi);
CREATE INDEX RCoseguros_Segmento ON RCoseguros (CodSegmento);

-- Fee schedules: the type per institution, insurer, benefit type and plan; each schedule's money
-- value per fee unit (one column per unit code; GA is the anaesthetist's).
CREATE TABLE RInsArancel (
    RInsArancel_ID integer PRIMARY KEY,
    ID_MInstituciones int NOT NULL,
    ObraSoc int NOT NULL,
    TipPres tinyint NOT NULL DEFAULT 0,
    ID_TPlanes int NOT NULL DEFAULT 0,
    Cod_TipAra int
);
CREATE INDEX RInsArancel_Institucion ON RInsArancel (ID_MInstituciones, ObraSoc);
CREATE TABLE TArancel (
    TArancel_ID int NOT NULL PRIMARY KEY,
    ID_TTipAra int NOT NULL,
    Fecha_Vigenc datetime NOT NULL,
    GA money,
    GP money,
    GQ money,
    GR money,
    UB money
);
CREATE INDEX TArancel_Tipo ON TArancel (ID_TTipAra, Fecha_Vigenc);

-- The usage count of a beneficiary's practice in a period.
CREATE INDEX Consumo_Uso ON Consumo (Tipo_Documento, Nro_Documento, Cod_Practica, Fecha_Autoriza);

-- Motives of an authorisation asked as an urgency (the urgency dialog's list).
CREATE TABLE TMotivoAuto (
    Codigo int NOT NULL PRIMARY KEY,
    Descripcion varchar(100) COLLATE NOCASE
);

-- The institution's monthly maxima of a practice and what the month has used, as the server keeps
-- them; OL_CtrlMax answers from here.
CREATE TABLE TCtrlMaxPrac (
    TCtrlMaxPrac_ID integer PRIMARY KEY,
    MInstituciones_ID int NOT NULL,
    Cod_Practica varchar(10) NOT NULL COLLATE NOCASE,
    ControlaSN char(1) NOT NULL DEFAULT 'S' COLLATE NOCASE,
    Titulo varchar(60) COLLATE NOCASE,
    CantMax smallint NOT NULL,
    CantMes smallint NOT NULL DEFAULT 0
);
