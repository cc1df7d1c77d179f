-- Insurer catalog: the tables and views of subsystem "busqueda" (run after obrasocial.sql).

-- Physicians: active while Fecegr (leaving date) is Null.
CREATE TABLE MMedicos (
    MMedicos_ID integer PRIMARY KEY,
    Matricula int NOT NULL,
    Apellidos varchar(60) COLLATE NOCASE,
    Especialidad varchar(40) COLLATE NOCASE,
    Fecegr datetime
);
CREATE INDEX MMedicos_Matricula ON MMedicos (Matricula);
CREATE INDEX MMedicos_Apellidos ON MMedicos (Apellidos);

-- The nomenclator of practices.
CREATE TABLE TNomenc (
    TNomenc_ID integer PRIMARY KEY,
    Cod_Practi varchar(10) COLLATE NOCASE NOT NULL,
    Descripcion varchar(80) COLLATE NOCASE,
    CodNum int NOT NULL,
    Grupo_Coseguro smallint,
    CodSegmento smallint,
    CodSegAutOL smallint,
    TipoInte smallint,
    Cod_TipPre smallint
);
CREATE INDEX TNomenc_CodNum ON TNomenc (CodNum);
CREATE INDEX TNomenc_CodPracti ON TNomenc (Cod_Practi);
CREATE INDEX TNomenc_Descripcion ON TNomenc (Descripcion);

-- The insurer's own codes of the practices it authorises on line (23 and 33).
CREATE TABLE TNomencOS (
    TNomencOS_ID integer PRIMARY KEY,
    CodObraSoc int NOT NULL,
    Cod_Practi varchar(10) COLLATE NOCASE NOT NULL,
    CodPracOb varchar(20) COLLATE NOCASE
);
CREATE INDEX TNomencOS_Practica ON TNomencOS (CodObraSoc, Cod_Practi);

CREATE VIEW qryOLBuscaPrac AS
SELECT CAST(N.Cod_Practi AS varchar(10)) AS Cod_Practi, CAST(N.Descripcion AS varchar(80)) AS Descripcion,
       CAST(N.CodNum AS int) AS CodNum, CAST(N.TNomenc_ID AS int) AS TNomenc_ID,
       CAST(N.Grupo_Coseguro AS smallint) AS Grupo_Coseguro, CAST(N.CodSegmento AS smallint) AS CodSegmento,
       CAST(N.CodSegAutOL AS smallint) AS CodSegAutOL, CAST(N.TipoInte AS smallint) AS TipoInte,
       CAST(O.CodPracOb AS varchar(20)) AS CodPracOb, CAST(O.CodObraSoc AS int) AS CodObraSoc
FROM TNomenc N INNER JOIN TNomencOS O ON O.Cod_Practi = N.Cod_Practi;

-- Diagnoses (CIE-10) and the view the diagnosis buttons search.
CREATE TABLE TDiagnostico (
    ID_TDiagnostico integer PRIMARY KEY,
    CodCIE10 varchar(10) COLLATE NOCASE,
    Descripcion varchar(100) COLLATE NOCASE
);
CREATE INDEX TDiagnostico_CIE10 ON TDiagnostico (CodCIE10);

CREATE VIEW busDiagnostico AS
SELECT CAST(ID_TDiagnostico AS int) AS ID_TDiagnostico, CAST(CodCIE10 AS varchar(10)) AS CodCIE10,
       CAST(Descripcion AS varchar(100)) AS Descripcion
FROM TDiagnostico;

-- Places and kinds of internment; the agreements of the internment report.
CREATE TABLE TPiso (
    TPiso_ID integer PRIMARY KEY,
    Codigo smallint NOT NULL,
    Descripcion varchar(40) COLLATE NOCASE
);
CREATE TABLE TTipoInterna (
    TTipoInterna_ID integer PRIMARY KEY,
    TipoInterna smallint NOT NULL,
    Interna varchar(40) COLLATE NOCASE,
    AutorizaSn bit NOT NULL DEFAULT 0,
    OMS bit NOT NULL DEFAULT 0
);
CREATE TABLE TObraSoc (
    TObraSoc_ID integer PRIMARY KEY,
    Codigo int NOT NULL,
    Descripcion varchar(60) COLLATE NOCASE
);

-- What the beneficiary procedures answer beyond the person and the plan: coverage, co-payment,
-- waiting periods, family doctor, holder. One row per beneficiary that has any of it.
CREATE TABLE MBenefDatos (
    MBeneficiarios_ID int NOT NULL PRIMARY KEY,
    sdt_cob varchar(255) COLLATE NOCASE,
    SubRoga varchar(100) COLLATE NOCASE,
    CoseguroSN varchar(5) COLLATE NOCASE,
    Cod_PlanCos int,
    FechaHasta_PlanCos datetime,
    CtrlMedFlia smallint,
    Medico varchar(60) COLLATE NOCASE,
    Matricula int,
    Credencial smallint,
    Discapacidad varchar(40) COLLATE NOCASE,
    TipoAfil varchar(20) COLLATE NOCASE,
    FechaParto datetime,
    CarenciaSN varchar(5) COLLATE NOCASE,
    Fecha_Carencia datetime,
    AutorizaPlanSN smallint,
    MsjAutorizaPlanSN varchar(100) COLLATE NOCASE,
    MensajeAuto varchar(100) COLLATE NOCASE,
    Tipo_DocTit tinyint,
    Nro_DocTit int
);
