-- Insurer catalog: the views the order printing reads (the look-up tables they join come from busqueda.sql,
-- AfilWS from beneficiarios.sql).

-- One row per practice line of an ambulatory order. The order-level columns are the same on every
-- line; dates come as day-first text; the printed number is the order number in ten digits (an
-- even count, as interleaved 2 of 5 needs). Lines taken at an urgency (TipoConsumo 2; 1 is
-- programmed) carry the mark the urgency note refers to. Look-ups by codes that are not unique read one value each, so a
-- repeated code never repeats a line. A line's co-payment is what the order charges for it (the
-- window's total over its quantity and group), not the per-unit amount to collect.
-- The beneficiary is the one the order was authorised for: a beneficiary service's answer
-- remembered under the order's document (AfilWS, the latest row) stands for it, since the number a
-- service identified may name somebody else in the insurer's own register; else the register's.
CREATE VIEW qryPractica AS
SELECT CAST(C.Nro_Orden AS int) AS Nro_Orden, CAST(C.Cod_Sucursal AS smallint) AS Cod_Sucursal,
       CAST((SELECT MIN(I.Descripcion) FROM MInstituciones I WHERE I.ID_MInstituciones = C.MInstituciones_ID) AS varchar(60)) AS Institucion,
       CAST((SELECT MIN(O.Descripcion) FROM TObraSoc O WHERE O.Codigo = C.Cod_ObraSocial) AS varchar(60)) AS DesObSoc,
       CAST(C.Cod_MedEfec AS int) AS CodMed,
       CAST((SELECT MIN(M.Apellidos) FROM MMedicos M WHERE M.Matricula = C.Cod_MedEfec) AS varchar(60)) AS Apellidos,
       CAST(C.Nro_Documento AS int) AS Numero,
       CAST(CASE WHEN W.AfilWS_ID IS NULL THEN P.Nombre_RSocial ELSE W.ApeyNom END AS varchar(60)) AS APENOM,
       CAST(CASE WHEN W.AfilWS_ID IS NULL THEN B.NroAfil ELSE W.NroAfil END AS varchar(20)) AS NroAfil,
       CAST(C.Cod_Plan AS smallint) AS Cod_Plan,
       CAST((SELECT MIN(PL.Descripcion) FROM TPlanes PL WHERE PL.Cod_Plan = C.Cod_Plan) AS varchar(40)) AS DesPlan,
       CAST(strftime('%d/%m/%Y', C.Fecha_Autoriza) AS varchar(10)) AS Fecha_Autoriza,
       CAST(printf('%010d', C.Nro_Orden) AS varchar(10)) AS NroOrdenImpreso,
       CAST(CASE WHEN C.TipoConsumo = 2 THEN '##' ELSE '' END AS varchar(2)) AS Marca,
       CAST(C.Cod_Practica AS varchar(10)) AS Cod_Practica,
       CAST((SELECT MIN(N.Descripcion) FROM TNomenc N WHERE N.Cod_Practi = C.Cod_Practica) AS varchar(80)) AS Descripcion,
       CAST(C.Cantidad AS smallint) AS Cantidad, CAST(C.Coseguro AS money) AS Coseguro,
       CAST(CASE WHEN C.TipoConsumo = 2 THEN 'Urgencia' ELSE 'Normal' END AS varchar(10)) AS TipoConsumo,
       CAST(C.Diagno AS varchar(50)) AS Diagno1
FROM Consumo C
     LEFT JOIN AfilWS W ON W.AfilWS_ID = (SELECT MAX(X.AfilWS_ID) FROM AfilWS X
                                           WHERE X.Tipo_Documento = C.Tipo_Documento AND X.Nro_Documento = C.Nro_Documento)
     LEFT JOIN MPersonas P ON P.Tipo_Documento = C.Tipo_Documento AND P.Nro_Documento = C.Nro_Documento
     LEFT JOIN MBeneficiarios B ON B.Tipo_Documento = C.Tipo_Documento AND B.Nro_Documento = C.Nro_Documento
WHERE C.Clase <> 1;

-- One row per internment order: the requesting physician (Cod_MedEfec) and the receiving one, who is
-- responsible (Cod_MedPres), where the patient is placed and the diagnosis (its description, else as typed).
CREATE VIEW qryInterna AS
SELECT CAST(C.Nro_Orden AS int) AS Nro_Orden, CAST(C.Cod_Sucursal AS smallint) AS Cod_Sucursal,
       CAST((SELECT MIN(I.Descripcion) FROM MInstituciones I WHERE I.ID_MInstituciones = C.MInstituciones_ID) AS varchar(60)) AS Institucion,
       CAST((SELECT MIN(O.Descripcion) FROM TObraSoc O WHERE O.Codigo = C.Cod_ObraSocial) AS varchar(60)) AS DesObSoc,
       CAST(C.Nro_Documento AS int) AS Numero, CAST(P.Nombre_RSocial AS varchar(60)) AS APENOM,
       CAST(C.Cod_Plan AS smallint) AS Cod_Plan,
       CAST((SELECT MIN(PL.Descripcion) FROM TPlanes PL WHERE PL.Cod_Plan = C.Cod_Plan) AS varchar(40)) AS DesPlan,
       CAST(strftime('%d/%m/%Y', C.Fecha_Autoriza) AS varchar(10)) AS Fecha_Autoriza,
       CAST(strftime('%d/%m/%Y', C.Fecha_Desde) AS varchar(10)) AS Fecha_Desde,
       CAST(strftime('%d/%m/%Y', C.Fecha_Hasta) AS varchar(10)) AS Fecha_Hasta,
       CAST(CASE WHEN C.TipoConsumo = 2 THEN 'Urgencia' ELSE 'Programada' END AS varchar(10)) AS TipoConsumo,
       CAST(C.Cod_Practica AS varchar(10)) AS Cod_Practica,
       CAST((SELECT MIN(N.Descripcion) FROM TNomenc N WHERE N.Cod_Practi = C.Cod_Practica) AS varchar(80)) AS Descripcion,
       CAST(C.Cod_MedEfec AS int) AS CodMed,
       CAST((SELECT MIN(M.Apellidos) FROM MMedicos M WHERE M.Matricula = C.Cod_MedEfec) AS varchar(60)) AS Apellidos,
       CAST(C.Cod_MedPres AS int) AS MedRecep,
       CAST((SELECT MIN(M.Apellidos) FROM MMedicos M WHERE M.Matricula = C.Cod_MedPres) AS varchar(60)) AS Receptor,
       CAST((SELECT MIN(T.Interna) FROM TTipoInterna T WHERE T.TipoInterna = C.TipoInterna) AS varchar(40)) AS Interna,
       CAST((SELECT MIN(T.Descripcion) FROM TPiso T WHERE T.Codigo = C.Piso) AS varchar(40)) AS Piso,
       CAST(COALESCE((SELECT MIN(D.Descripcion) FROM TDiagnostico D WHERE D.ID_TDiagnostico = C.ID_TDiagnostico),
                     C.Diagno) AS varchar(100)) AS DesDiagno,
       CAST(C.Observa AS varchar(255)) AS Observa, CAST(C.Diagno AS varchar(50)) AS Diagno1
FROM Consumo C
     LEFT JOIN MPersonas P ON P.Tipo_Documento = C.Tipo_Documento AND P.Nro_Documento = C.Nro_Documento
WHERE C.Clase = 1;
