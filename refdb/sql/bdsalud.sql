-- The main catalog bdSalud: the insurers and the connection string of each insurer's catalog.

CREATE TABLE TOSConec (
    Codigo int NOT NULL PRIMARY KEY,
    Descripcion varchar(50) COLLATE NOCASE,
    NroInterno int,
    AdmiteAdj tinyint,
    ControlaDeuda tinyint,
    Coneccion varchar(255) COLLATE NOCASE,
    NroImagen smallint,
    NoPermiteInterna tinyint
);
