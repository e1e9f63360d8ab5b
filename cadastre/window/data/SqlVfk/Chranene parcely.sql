-- Parcely se způsobem ochrany nemovitosti
SELECT p.katuze_kod AS KATUZE, p.druh_cislovani_par AS PARSKUP, p.kmenove_cislo_par AS PARCIS,
       p.poddeleni_cisla_par AS PARPOD, p.vymera_parcely AS VYMERA, z.nazev AS Ochrana
FROM par p
JOIN rzo r ON r.par_id = p.id
JOIN zpochn z ON z.kod = r.zpochr_kod
WHERE p.stav_dat < 1
ORDER BY p.katuze_kod, p.druh_cislovani_par, p.kmenove_cislo_par, p.poddeleni_cisla_par, z.nazev
