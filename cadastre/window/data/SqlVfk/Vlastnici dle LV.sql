-- Vlastníci a podíly na listu vlastnictví zadaného katastrálního území
--$:LV
SELECT t.cislo_tel AS LV, o.opsub_type AS Typ, o.nazev, o.prijmeni, o.jmeno,
       v.podil_citatel || '/' || v.podil_jmenovatel AS Podil
FROM tel t
JOIN vla v ON v.tel_id = t.id
JOIN opsub o ON o.id = v.opsub_id
WHERE t.katuze_kod = :KU AND t.cislo_tel = :LV
ORDER BY o.nazev, o.prijmeni, o.jmeno
