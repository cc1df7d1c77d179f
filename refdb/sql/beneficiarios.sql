-- Insurer catalog: what the beneficiary identification and its eligibility checks read and write
-- (run after busqueda.sql, which makes MBenefDatos).

-- The coverage end date and the pharmacy plan the beneficiary procedures answer.
ALTER TABLE MBenefDatos ADD COLUMN Fecha_Cobertura datetime;
ALTER TABLE MBenefDatos ADD COLUMN DesPlanColFar varchar(40) COLLATE NOCASE;
ALTER TABLE MBenefDatos ADD COLUMN PlanColFarm int;

-- The beneficiaries a beneficiary service accepted: insurer 6's own service (the program adds one row
-- per document of type 1) and the IAPOS service (its procedure keeps the latest answer per document).
-- The order printing takes an order's beneficiary from here before the register.
CREATE TABLE AfilWS (
    AfilWS_ID integer PRIMARY KEY,
    NroAfil varchar(20) COLLATE NOCASE,
    Tipo_Documento tinyint,
    Nro_Documento float,
    ApeyNom varchar(60) COLLATE NOCASE
);
CREATE INDEX AfilWS_Documento ON AfilWS (Tipo_Documento, Nro_Documento);

-- Plans refused or to be chosen and dated, per insurer and institution (0: any institution, and a
-- plan 0 row stands for every plan). SIAutoriza: 0 no rule, 1 choose the plan, 2 or more refused.
CREATE TABLE TPlanNoAutoriza (
    TPlanNoAutoriza_ID integer PRIMARY KEY,
    Cod_Plan int NOT NULL,
    Cod_ObSoc int NOT NULL,
    ID_MInstituciones int NOT NULL DEFAULT 0,
    SIAutoriza tinyint,
    Descripcion varchar(60) COLLATE NOCASE,
    FecUltDia datetime,
    MsjAnt varchar(255) COLLATE NOCASE,
    MsjPost varchar(255) COLLATE NOCASE
);
CREATE INDEX TPlanNoAutoriza_Plan ON TPlanNoAutoriza (Cod_Plan, Cod_ObSoc, ID_MInstituciones);

-- Alerts on a beneficiary, shown to the institution 999.
CREATE TABLE RAlertas (
    RAlertas_ID integer PRIMARY KEY,
    Tipo_Documento tinyint NOT NULL,
    Nro_Documento int NOT NULL,
    Alerta varchar(255) COLLATE NOCASE
);
CREATE INDEX RAlertas_Documento ON RAlertas (Tipo_Documento, Nro_Documento);

-- Today's debt of each holder, the plans on which a debt does not block, and the institutions
-- excepted from the debt block.
CREATE TABLE DeudaHoy (
    DeudaHoy_ID integer PRIMARY KEY,
    Tipo_DocTit tinyint NOT NULL,
    Nro_DocTit int NOT NULL,
    saldo money
);
CREATE INDEX DeudaHoy_Titular ON DeudaHoy (Tipo_DocTit, Nro_DocTit);
CREATE TABLE TPlanDeuConcepto (
    TPlanDeuConcepto_ID integer PRIMARY KEY,
    Cod_Plan int NOT NULL
);
CREATE TABLE TInsExcepOL (
    TInsExcepOL_ID integer PRIMARY KEY,
    Cod_ObSoc int NOT NULL,
    ID_MInstituciones int NOT NULL
);
