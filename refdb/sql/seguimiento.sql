-- Insurer catalog: what the follow-up lists read beyond the order lines (run after obrasocial.sql).

-- Insurer 23's orders carry the request number the maker's service knows them by and the
-- affiliate number they were asked for.
ALTER TABLE Consumo ADD COLUMN NroTramite int;
ALTER TABLE Consumo ADD COLUMN NroAfil varchar(20) COLLATE NOCASE;

-- The lists read one operator's orders of a state and class.
CREATE INDEX Consumo_OperadorEstado ON Consumo (nro_operador, estado, Clase);
CREATE INDEX Consumo_Tramite ON Consumo (NroTramite);
