-- Parcely jednoho druhu pozemku v katastrálním území s výměrou a listem vlastnictví
--?:DRUH[orná půda=2;zahrada=5;trvalý travní porost=7;lesní pozemek=10;vodní plocha=11;zastavěná plocha a nádvoří=13;ostatní plocha=14]
--$:KU
SELECT p.katuze_kod AS KATUZE, p.druh_cislovani_par AS PARSKUP, p.kmenove_cislo_par AS PARCIS,
       p.poddeleni_cisla_par AS PARPOD, p.vymera_parcely AS VYMERA, t.cislo_tel AS LV
FROM par p
LEFT JOIN tel t ON t.id = p.tel_id
WHERE p.stav_dat < 1 AND p.drupoz_kod = :DRUH AND p.katuze_kod = :KU
ORDER BY p.druh_cislovani_par, p.kmenove_cislo_par, p.poddeleni_cisla_par
