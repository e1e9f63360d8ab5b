#!/usr/bin/env python3
"""An independent reader and writer of the .SEZ block format, for the list tests.

walk FILE          prints the header, every block, the points in number order, the overview and the
                   free chain, one item a line, and "err ..." for every count that does not add up.
write FILE G P     writes a 10-digit list of G groups of P points (the points the tests expect).
"""
import struct
import sys

BLK = 512


def header(b):
    h = {}
    h['typb'], h['pis'], h['adr'] = struct.unpack_from('<BBH', b, 0)
    h['lok'] = b[4:10].decode('latin-1')
    h['delud'], h['havarie'], h['pocku'] = struct.unpack_from('<HHH', b, 10)
    h['tku'] = [struct.unpack_from('<HH', b, 16 + 4 * i) for i in range(h['pocku'])]
    h['UnitsToM'], = struct.unpack_from('<i', b, 416)
    h['iGseV2_V3'], = struct.unpack_from('<H', b, 448)
    h['Orez_Sour'] = b[451]
    h['sez_ver'], = struct.unpack_from('<H', b, 452)
    h['sez_lim'] = struct.unpack_from('<4i', b, 470)
    h['indpre'], h['pocpre'], h['pocsku'] = struct.unpack_from('<HHH', b, 498)
    h['bodu'], = struct.unpack_from('<i', b, 504)
    h['indzrus'], h['nbloku'] = struct.unpack_from('<HH', b, 508)
    return h


def group_key(n):
    return 10 + n // 10, 1 + n % 10


def point_of(g, i):
    """Point i of group g: number and record (tp, yxzp, atrb, znb, Ys, Xs, Zs)."""
    ku, na = group_key(g)
    bo = 1 + 7 * i
    return (ku, na, bo), (1 + (g + i) % 8, 3, (i % 16), (g * 7 + i) % 256,
                          1000 * g + i, -500000 - 1000 * i - g, 0 if i % 3 == 0 else 10 * i)


def walk(path):
    data = open(path, 'rb').read()
    out = ['size %d' % len(data)]
    blk = lambda n: data[(n - 1) * BLK:n * BLK].ljust(BLK, b'\0')
    h = header(blk(1))
    out.append('hdr ' + ' '.join('%s %s' % (k, h[k]) for k in (
        'typb', 'delud', 'havarie', 'pocku', 'UnitsToM', 'sez_ver', 'indpre', 'pocpre', 'pocsku', 'bodu',
        'indzrus', 'nbloku', 'iGseV2_V3')))
    for n in range(2, h['nbloku'] + 1):
        b = blk(n)
        typb, = struct.unpack_from('<B', b, 0)
        odkud, kam, poc, _, pocet = struct.unpack_from('<HHiHH', b, 4)
        out.append('blk %d %d %d %d %d %d' % (n, typb, pocet, odkud, kam, poc))

    def chain(first, kind):
        n, seen = first, 0
        while n:
            b = blk(n)
            if b[0] != kind or seen > h['nbloku']:
                out.append('err chain %d' % n)
                return
            yield n, b
            seen += 1
            n, = struct.unpack_from('<H', b, 6)

    total = 0
    for ku, ind in h['tku']:
        for n2, b2 in chain(ind, 2):
            _, _, poc2, _, pocet2 = struct.unpack_from('<HHiHH', b2, 4)
            sum2 = 0
            for i in range(pocet2):
                na, ind3 = struct.unpack_from('<HH', b2, 16 + 4 * i)
                for n3, b3 in chain(ind3, 3):
                    _, _, poc3, _, pocet3 = struct.unpack_from('<HHiHH', b3, 4)
                    sum3 = 0
                    for j in range(pocet3):
                        seq, n4 = struct.unpack_from('<HH', b3, 16 + 4 * j)
                        b4 = blk(n4)
                        cku, cna, cseq, bitm, pocet4 = struct.unpack_from('<HHHIH', b4, 4)
                        if b4[0] != 4 or (cku, cna, cseq) != (ku, na, seq):
                            out.append('err point block %d' % n4)
                        count = 0
                        for s in range(31):
                            if bitm >> s & 1:
                                rec = struct.unpack_from('<BBBBiii', b4, 16 + 16 * s)
                                out.append('pt %d %d %d ' % (ku, na, seq * 31 + s) + ' '.join(map(str, rec)))
                                count += 1
                        if count != pocet4:
                            out.append('err pocet %d' % n4)
                        sum3 += count
                    if sum3 != poc3:
                        out.append('err poc %d' % n3)
                    sum2 += sum3
            if sum2 != poc2:
                out.append('err poc %d' % n2)
            total += sum2
    if total != h['bodu']:
        out.append('err bodu %d' % total)
    for n, b in chain(h['indpre'], 77):
        pocet, = struct.unpack_from('<H', b, 14)
        for i in range(pocet):
            at = 16 + 24 * i
            bodu, ku, na, maxcb = struct.unpack_from('<HHHH', b, at + 16)
            out.append('pre %d %d %d %d' % (ku, na, bodu, maxcb))
    n, free = h['indzrus'], []
    while n and len(free) <= h['nbloku']:
        free.append(n)
        n, = struct.unpack_from('<H', blk(n), 12)
    out.append('free ' + ' '.join(map(str, free)))
    print('\n'.join(out))


def write(path, groups, per_group):
    blocks = {}
    nxt = [2]

    def alloc():
        n = nxt[0]
        nxt[0] += 1
        return n

    def index_block(kind, entries, poc):
        b = bytearray(BLK)
        n = alloc()
        struct.pack_into('<BBH', b, 0, kind, 0, n)
        struct.pack_into('<HHiHH', b, 4, 0, 0, poc, 0, len(entries))
        for i, (k, v) in enumerate(entries):
            struct.pack_into('<HH', b, 16 + 4 * i, k, v)
        blocks[n] = b
        return n

    by_ku = {}
    for g in range(groups):
        ku, na = group_key(g)
        by_ku.setdefault(ku, []).append(g)
    tku, pre, lim_all = [], [], [2147483647, 2147483647, -2147483647, -2147483647]
    for ku in sorted(by_ku):
        sketch_entries, ku_points = [], 0
        for g in by_ku[ku]:
            _, na = group_key(g)
            seqs = {}
            for i in range(per_group):
                (k, n_, bo), rec = point_of(g, i)
                seqs.setdefault(bo // 31, {})[bo % 31] = rec
            seq_entries, lim, maxcb = [], [2147483647, 2147483647, -2147483647, -2147483647], 0
            for seq in sorted(seqs):
                b = bytearray(BLK)
                n = alloc()
                bitm = 0
                for s, rec in seqs[seq].items():
                    bitm |= 1 << s
                    struct.pack_into('<BBBBiii', b, 16 + 16 * s, *rec)
                    ys, xs = rec[4], rec[5]
                    lim = [min(lim[0], ys), min(lim[1], xs), max(lim[2], ys), max(lim[3], xs)]
                    maxcb = max(maxcb, seq * 31 + s)
                struct.pack_into('<BBH', b, 0, 4, 0, n)
                struct.pack_into('<HHHIH', b, 4, ku, na, seq, bitm, len(seqs[seq]))
                blocks[n] = b
                seq_entries.append((seq, n))
            sketch_entries.append((na, index_block(3, seq_entries, per_group)))
            ku_points += per_group
            pre.append((lim, per_group, ku, na, maxcb))
            lim_all = [min(lim_all[0], lim[0]), min(lim_all[1], lim[1]), max(lim_all[2], lim[2]),
                       max(lim_all[3], lim[3])]
        tku.append((ku, index_block(2, sketch_entries, ku_points)))
    pre_blocks = [pre[i:i + 20] for i in range(0, len(pre), 20)]
    pre_nums = [alloc() for _ in pre_blocks]
    for k, (n, entries) in enumerate(zip(pre_nums, pre_blocks)):
        b = bytearray(BLK)
        struct.pack_into('<BBH', b, 0, 77, 0, n)
        struct.pack_into('<HHHHHH', b, 4, pre_nums[k - 1] if k else 0,
                         pre_nums[k + 1] if k + 1 < len(pre_nums) else 0, 0, 0, 0, len(entries))
        for i, (lim, bodu, ku, na, maxcb) in enumerate(entries):
            struct.pack_into('<4iHHHH', b, 16 + 24 * i, *lim, bodu, ku, na, maxcb)
        blocks[n] = b
    h = bytearray(BLK)
    struct.pack_into('<BBH', h, 0, 173, 0, 1)
    h[4:10] = b'PYTEST'
    struct.pack_into('<HHH', h, 10, 8, 0, len(tku))
    for i, (ku, n) in enumerate(tku):
        struct.pack_into('<HH', h, 16 + 4 * i, ku, n)
    struct.pack_into('<i', h, 416, 1000)
    struct.pack_into('<H', h, 452, 2)
    struct.pack_into('<4i', h, 454, 2147483647, 2147483647, -2147483647, -2147483647)
    struct.pack_into('<4i', h, 470, *lim_all)
    struct.pack_into('<HHH', h, 498, pre_nums[0] if pre_nums else 0, len(pre_nums), len(pre))
    struct.pack_into('<iHH', h, 504, groups * per_group, 0, nxt[0] - 1)
    with open(path, 'wb') as f:
        f.write(h)
        for n in range(2, nxt[0]):
            f.write(blocks[n])


if __name__ == '__main__':
    if sys.argv[1] == 'walk':
        walk(sys.argv[2])
    else:
        write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
