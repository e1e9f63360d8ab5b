#!/usr/bin/env python3
"""Writes the minimal ISKN code lists shipped in cadastre/register/data/VfkCisel from the code-list
blocks of a VFK exchange file (ISO 8859-2): usage  make-vfk-code-lists.py Export_vse.vfk OUTDIR"""
import os
import sys


def fields(line):
    """The values of one "&D" line: ';'-separated, texts in double quotes (a doubled quote inside)."""
    out, cur, quoted, i = [], '', False, 0
    while i < len(line):
        c = line[i]
        if quoted:
            if c == '"' and line[i + 1:i + 2] == '"':
                cur += '"'
                i += 1
            elif c == '"':
                quoted = False
            else:
                cur += c
        elif c == '"':
            quoted = True
        elif c == ';':
            out.append(cur)
            cur = ''
        else:
            cur += c
        i += 1
    out.append(cur)
    return out


def blocks(path):
    heads, rows = {}, {}
    with open(path, encoding='iso8859_2') as f:
        for line in f:
            line = line.rstrip('\r\n')
            if line.startswith('&B'):
                parts = line[2:].split(';')
                heads[parts[0]] = [p.split(' ')[0] for p in parts[1:]]
                rows.setdefault(parts[0], [])
            elif line.startswith('&D'):
                name, values = line[2:].split(';', 1)
                if name in heads:
                        rows[name].append(dict(zip(heads[name], fields(values))))
    return rows


def date(text):
    return text.split(' ')[0]


def write(outdir, name, header, lines):
    with open(os.path.join(outdir, name), 'w', encoding='utf-8', newline='\r\n') as f:
        f.write(';'.join(header) + '\n')
        for cols in lines:
            f.write(';'.join(cols) + '\n')


def table(rows, columns, width):
    """Rows laid out with the named VFK columns at the given positions, the others empty."""
    out = []
    for r in rows:
        cols = [''] * width
        for pos, (name, conv) in columns.items():
            cols[pos] = conv(r.get(name, ''))
        out.append(cols)
    return sorted(out, key=lambda c: int(c[0]))


def main(vfk, outdir):
    b = blocks(vfk)
    same = str
    write(outdir, 'SC_D_POZEMKU.csv',
          ['KOD', 'NAZEV', 'ZEMEDELSKA_KULTURA', 'PLATNOST_OD', 'PLATNOST_DO', 'ZKRATKA', 'TYPPPD_KOD',
           'STAVEBNI_PARCELA', 'POVINNA_OCHRANA_POZ', 'POVINNY_ZPUSOB_VYUZ'],
          table(b['DRUPOZ'], {0: ('KOD', same), 1: ('NAZEV', same), 2: ('ZEMEDELSKA_KULTURA', same),
                              3: ('PLATNOST_OD', date), 4: ('PLATNOST_DO', date), 5: ('ZKRATKA', same),
                              6: ('TYPPPD_KOD', same), 7: ('STAVEBNI_PARCELA', same)}, 10))
    write(outdir, 'SC_ZP_VYUZITI_POZ.csv',
          ['KOD', 'NAZEV', 'PLATNOST_OD', 'PLATNOST_DO', 'TYPPPD_KOD', 'ZKRATKA'],
          table(b['ZPVYPO'], {0: ('KOD', same), 1: ('NAZEV', same), 2: ('PLATNOST_OD', date),
                              3: ('PLATNOST_DO', date), 4: ('TYPPPD_KOD', same), 5: ('ZKRATKA', same)}, 6))
    write(outdir, 'SC_T_BUDOV.csv', ['KOD', 'NAZEV', 'PLATNOST_OD', 'PLATNOST_DO', 'ZADANI_CD', 'ZKRATKA'],
          table(b['TYPBUD'], {0: ('KOD', same), 1: ('NAZEV', same), 2: ('PLATNOST_OD', date),
                              3: ('PLATNOST_DO', date), 4: ('ZADANI_CD', same), 5: ('ZKRATKA', same)}, 6))
    write(outdir, 'SC_ZP_VYUZITI_BUD.csv', ['KOD', 'NAZEV', 'PLATNOST_OD', 'PLATNOST_DO', 'ZKRATKA'],
          table(b['ZPVYBU'], {0: ('KOD', same), 1: ('NAZEV', same), 2: ('PLATNOST_OD', date),
                              3: ('PLATNOST_DO', date), 4: ('ZKRATKA', same)}, 5))
    prv = ['KOD', '', 'SKUP_KOD', '', '', '', 'TUM_KOD', '', 'POLOHOPIS', '', '', 'PLATNOST_DO', '', '', '', '',
           '', 'TYP_PRVKU']
    write(outdir, 'SC_T_PRV_DOTAZ.csv', prv,
          table(b['TYPPPD'], {0: ('KOD', same), 8: ('POLOHOPIS', same), 11: ('PLATNOST_DO', date),
                              17: ('TYP_PRVKU', same)}, 18))
    pairs = sorted({(int(r['DRUPOZ_KOD']), int(r['ZPVYPA_KOD'])) for r in b['PAR']
                    if r['STAV_DAT'] == '0' and r['DRUPOZ_KOD'] and r['ZPVYPA_KOD']})
    write(outdir, 'SC_POZEMEK_VYUZITI.csv', ['DRUPOZ_KOD', 'ZPVYPO_KOD'], [[str(k), str(u)] for k, u in pairs])
    pairs = sorted({(int(r['TYPBUD_KOD']), int(r['ZPVYBU_KOD'])) for r in b['BUD']
                    if r['TYPBUD_KOD'] and r['ZPVYBU_KOD']})
    write(outdir, 'SC_TYPB_ZPVYB.csv', ['ZPVYBU_KOD', 'TYPBUD_KOD'], [[str(u), str(t)] for t, u in pairs])


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
