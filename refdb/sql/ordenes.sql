-- Insurer catalog: the tables and views of subsystem "ordenes" (run after obrasocial.sql).

-- Orders waiting on a workstation: a reopened order's rows here go with its earlier lines.
CREATE TABLE TPendiente (
    TPendiente_ID integer PRIMARY KEY,
    Nro_Orden int NOT NULL,
    Cod_Sucursal smallint NOT NULL,
    Fecha datetime
);
CREATE INDEX TPendiente_Orden ON TPendiente (Nro_Orden, Cod_Sucursal);

-- Vouchers entered for an order (insurer 20), one row per voucher.
CREATE TABLE RBonos (
    RBonos_ID integer PRIMARY KEY,
    Nro_Orden int NOT NULL,
    NroBono varchar(7) COLLATE NOCASE,
    cantidadAConsumir smallint,
    idTipoCoseguro varchar(5) COLLATE NOCASE,
    Cod_Operador int
);
CREATE INDEX RBonos_Orden ON RBonos (Nro_Orden);

-- The follow-up lists read an insurer's orders by state and date.
CREATE INDEX Consumo_ObraSocialEstadoFecha ON Consumo (Cod_ObraSocial, estado, Fecha_Autoriza);
