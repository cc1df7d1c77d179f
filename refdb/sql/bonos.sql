-- Insurer catalog: the tables of insurer 20's co-payment vouchers (run after obrasocial.sql).

-- Voucher types: the first character of the code is the class (1 and 2 ambulatory, 3 internment).
CREATE TABLE TTipoBono (
    TTipoBono_ID integer PRIMARY KEY,
    Codigo varchar(5) COLLATE NOCASE NOT NULL,
    Descripcion varchar(60) COLLATE NOCASE
);
CREATE UNIQUE INDEX TTipoBono_Codigo ON TTipoBono (Codigo);

-- The insurer's coverage-state codes and the local reason code each one stands for.
CREATE TABLE TMovBajaOrden (
    TMovBajaOrden_ID integer PRIMARY KEY,
    CodIapos int NOT NULL,
    Codigo smallint NOT NULL
);

-- The vouchers a practice needs (per unit), of which type, and the norm that rules it.
CREATE TABLE TPracBono (
    TPracBono_ID integer PRIMARY KEY,
    Cod_Practica varchar(10) COLLATE NOCASE NOT NULL,
    Codigo varchar(5) COLLATE NOCASE NOT NULL,
    Bonos int,
    Norma varchar(2000) COLLATE NOCASE
);
CREATE INDEX TPracBono_Practica ON TPracBono (Cod_Practica);
