-- Parcely bez listu vlastnictví
SELECT p.katuze_kod AS KATUZE, p.druh_cislovani_par AS PARSKUP, p.kmenove_cislo_par AS PARCIS,
       p.poddeleni_cisla_par AS PARPOD, p.vymera_parcely AS VYMERA, p.drupoz_kod AS DRUHPOZ
FROM par p
WHERE p.stav_dat < 1 AND p.tel_id IS NULL
ORDER BY p.katuze_kod, p.druh_cislovani_par, p.kmenove_cislo_par, p.poddeleni_cisla_par
