-- The registry database template beside the kind tables, which the template writer makes from the
-- record kinds: the geometry table, the list of layer tables and the presentation code list.

CREATE TABLE TABGEOM (
    ID INTEGER NOT NULL,
    MapID INTEGER NOT NULL,
    ObjektId INTEGER NOT NULL,
    TYPPPD_LINE INTEGER NOT NULL,
    MinX INTEGER NOT NULL,
    MinY INTEGER NOT NULL,
    MaxX INTEGER NOT NULL,
    MaxY INTEGER NOT NULL,
    Geometrie BLOB
);

-- One row per layer table with its layer number; the template writer fills it.
CREATE TABLE Tabulky (TableName TEXT NOT NULL, MapID INTEGER NOT NULL);

-- Presentation codes: TYP_PRVKU 1 a line, 4 a text, 7 a cell symbol. PRITOMNY_STAV holds the fields
-- separated by single blanks: for a line the kind, colour, weight and style; for a text the kind,
-- colour, weight, style, the height in millimetres of the plotted map, the font, the justification
-- and the width; for a cell the kind, colour, weight, style and the cell name.
CREATE TABLE TYPPPD (
    KOD INTEGER PRIMARY KEY,
    TYP_PRVKU INTEGER NOT NULL,
    CLEN_NAZEV TEXT,
    PLATNOST_DO TEXT,
    PRITOMNY_STAV TEXT
);

INSERT INTO TYPPPD VALUES (20100, 1, 'Hranice státu', NULL, '1 0 5 0');
INSERT INTO TYPPPD VALUES (20110, 1, 'Hranice regionu soudržnosti', NULL, '1 1 4 0');
INSERT INTO TYPPPD VALUES (20120, 1, 'Hranice VÚSC', NULL, '1 1 4 0');
INSERT INTO TYPPPD VALUES (20300, 1, 'Hranice kraje', NULL, '1 1 4 0');
INSERT INTO TYPPPD VALUES (20400, 1, 'Hranice okresu', NULL, '1 2 3 0');
INSERT INTO TYPPPD VALUES (20500, 1, 'Hranice obce', NULL, '1 3 3 0');
INSERT INTO TYPPPD VALUES (20510, 1, 'Hranice části obce', NULL, '1 3 2 2');
INSERT INTO TYPPPD VALUES (20600, 1, 'Hranice katastrálního území', NULL, '1 4 2 0');
INSERT INTO TYPPPD VALUES (21700, 1, 'Obvod stavebního objektu', NULL, '1 6 1 0');
INSERT INTO TYPPPD VALUES (21900, 1, 'Hranice parcely', NULL, '1 7 0 0');
INSERT INTO TYPPPD VALUES (21902, 1, 'Hranice parcely OMP-V', NULL, '1 7 0 2');
INSERT INTO TYPPPD VALUES (22000, 1, 'Osa ulice', NULL, '1 5 1 0');
INSERT INTO TYPPPD VALUES (23100, 1, 'Hranice MOMC', NULL, '1 3 2 0');
INSERT INTO TYPPPD VALUES (23400, 1, 'Hranice POU', NULL, '1 2 2 3');
INSERT INTO TYPPPD VALUES (23500, 1, 'Hranice ORP a správního obvodu', NULL, '1 2 2 1');
INSERT INTO TYPPPD VALUES (23600, 1, 'Hranice MOP', NULL, '1 3 2 1');
INSERT INTO TYPPPD VALUES (18, 4, 'Číslo parcely', NULL, '4 7 0 0 2 1 0 1.5');
INSERT INTO TYPPPD VALUES (28, 4, 'Číslo stavební parcely', NULL, '4 7 0 0 2 1 0 1.5');
INSERT INTO TYPPPD VALUES (404, 7, 'Definiční bod stavby', NULL, '7 6 0 0 STAVBA');
INSERT INTO TYPPPD VALUES (1003, 4, 'Název okresu', NULL, '4 2 0 0 4 1 0 3.0');
INSERT INTO TYPPPD VALUES (1004, 4, 'Název obce', NULL, '4 3 0 0 3 1 0 2.25');
INSERT INTO TYPPPD VALUES (1005, 4, 'Název části obce', NULL, '4 3 0 0 2.5 1 0 1.875');
INSERT INTO TYPPPD VALUES (1011, 4, 'Název katastrálního území', NULL, '4 4 0 0 3 1 0 2.25');
INSERT INTO TYPPPD VALUES (1012, 4, 'Název státu', NULL, '4 0 0 0 5 1 0 3.75');
INSERT INTO TYPPPD VALUES (1051, 4, 'Název územní jednotky', NULL, '4 1 0 0 3 1 0 2.25');
INSERT INTO TYPPPD VALUES (100999, 7, 'Adresní místo', NULL, '7 5 0 0 ADRESA');
