-- Insurer catalogs: one column per ADO type family that the form binding converts (numbers, dates,
-- text kinds, bit, and columns bound to combo boxes, list boxes, option buttons and check boxes).
CREATE TABLE TTiposAdo (
    TTiposAdo_ID integer PRIMARY KEY,
    CSmall smallint,
    CEntero int,
    CReal real,
    CFloat float,
    CMoney money,
    CFecha datetime,
    CByte tinyint,
    CNumeric decimal(12,2),
    CVarchar varchar(20) COLLATE NOCASE,
    CChar char(10) COLLATE NOCASE,
    CNVarchar nvarchar(20) COLLATE NOCASE,
    CBit bit,
    CCombo smallint,
    CComboTxt varchar(10) COLLATE NOCASE,
    CLista smallint,
    COpcion tinyint,
    CCheck smallint
);
INSERT INTO TTiposAdo VALUES (1, 12, 123456, 1.5, 2.25, 10.5, '2024-01-31 00:00:00', 200, 12.34, 'uno', 'ch',
                              'nv', 1, 2, 'B', 3, 2, 1);
INSERT INTO TTiposAdo (TTiposAdo_ID, CSmall) VALUES (2, 5);
