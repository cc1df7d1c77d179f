-- Insurer catalog: the tables and views of subsystem "remoto" (run after obrasocial.sql).

-- What audit and the document server keep of an order beside its lines: the documents published
-- for it (ImgWeb, a bracketed list of quoted file names), the auditor's dates and observation and
-- the subrogation that covers it.
CREATE TABLE AuditoriaOrden (
    AuditoriaOrden_ID integer PRIMARY KEY,
    Nro_Orden int NOT NULL,
    Cod_Sucursal smallint NOT NULL,
    ImgWeb varchar(2000) COLLATE NOCASE,
    Fecha_Aud datetime,
    Fecha_Not datetime,
    Observacion varchar(255) COLLATE NOCASE,
    ObsSubRoga varchar(100) COLLATE NOCASE,
    FDesdeSubRoga datetime,
    FHastaSubRoga datetime
);
CREATE INDEX AuditoriaOrden_Orden ON AuditoriaOrden (Nro_Orden, Cod_Sucursal);
