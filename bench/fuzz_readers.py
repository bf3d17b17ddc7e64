#!/usr/bin/env python3
"""Mutation run over the input readers of coravel (not part of the test suite: it runs for as
long as it is given, on a sanitizer build).

Each reader gets its example input mutated many times; coravel reads each mutated file and the
outcome is classified:

  crash      the process died of a signal, or a sanitizer exit code
  sanitizer  a sanitizer report on standard error (AddressSanitizer, UndefinedBehaviorSanitizer,
             LeakSanitizer)
  timeout    no verdict within the time limit
  refused    exit status 1 with a message that names the mutated file
  unnamed    exit status 1 with a message that does not name the mutated file
  accepted   the file was read without a warning: the run reached its first analysis stage (it
             is stopped there), or the command finished with exit status 0
  warned     read, with a warning ("Warning: " in what `run` reports of its files)
  other      any other exit status (a usage error)

Some mutations plant a fault that every reader must refuse (a header keyword given twice, junk
after a count, a byte outside printable ASCII, a number no run writes in a plot section, one
code for two marker classes, a population relabelled as a backcross: the other parent's
homozygote throughout, a repeated individual, a lost or swapped row of a QTL Cartographer
distance table, a MapMaker/QTL data type whose second word does not fit its first, two
different "-cross" lines, a lost or swapped line of an own map's distance table, a word after
the population name that switches nothing, a lost genotype entry of a QTL Cartographer record,
a trait record of the linkage marker data repeated, lost or with a value that is no number, a
result plotted on its run's map with other distances; in a result file an effect row lost or
given twice, an empty line in an effect table, a line of a plot section given twice, a lost plot
section key, a moved row of the pair F map, a P value outside 0 to 1, a reversed support range
or a position outside it, a value no run writes in a table beside the effect tables or in the
configuration section, the whole file twice, a key of the file misspelt by a letter or in
another case, a damaged row of the triplet table of the SNP models or of a further block of an
effect table, a genotypic value entry, heterosis row, superior-genotype locus or individual
value that no run writes, a configuration line twice, misspelt or of another section, a share
outside 0 to 1, a trait or test point number that is not whole, a trait without its name, a
peak list with inf or a negative position, a head of a table misspelt or with two labels
swapped, the key line of a table lost, a locus label of another shape or on a chromosome or
interval that the file's scan does not have, a row that the writer never repeats given twice,
a section of a trait block moved or two swapped, words after a key that a run writes alone, a
section of a scan that the "_General" sentence says the run did not make, a QTL, pair or
triplet given again in every table that lists it (its loci in another order) or a pair joining
a locus with itself, a peak given again with its loci in another order or its position spelt
otherwise, a head word of a peak list or of a trait group's correlations misspelt or swapped,
a section moved before the first trait, the time line or a line of the "_General" sentence given
again or a word of it misspelt, a count spelt otherwise than digits, a superior-genotype row
given twice, and a QTL's, pair's or trait's heterosis off what the file's own effects, parents
and sums give, and for `plot` a QTL moved into another interval of its chromosome, a QTL label
naming another
chromosome than its markers or a position beyond the end of its chromosome); others plant a feature that must be read with a
warning (the other parent's homozygote in one genotype of a backcross, read as missing; a QTL
Cartographer option line given twice; a misspelt optional header keyword of the own formats). A
planted mutation with another verdict than its own counts as "planted
missed", which must stay 0, as must crash, sanitizer and timeout; "meaning" counts those read
without a refusal or a warning, as if the file meant something else. Per reader the figures are
refused with its place (a message naming the file) / read with a warning / accepted without
one / accepted with another meaning.

Two ways to run the inputs, for two purposes:

  --coravel PROGRAM   one process of the command line per input (about 1 s each on the
                      sanitizer build): checks the exit status and the message on standard error
                      end to end, and `run` up to its first stage as a user starts it. Use it for
                      a few hundred inputs per reader after a change of the command line.
  --planted-share S   the share of the inputs with a planted fault (0.25; 1 plants one in
                      every input), and --planted-kinds NAME,... plants only those kinds: the
                      figures of one kind of damage (tried, refused, read with another meaning).
  --driver DRIVER     bench/fuzz_readers_driver: many inputs per process through the same calls
                      the commands make (`run` stops at its first analysis stage, `plot` builds
                      its graph without rendering it), 5 to 100 inputs a second per process on
                      the sanitizer build. Use it for the count: bench/run_fuzz_readers.sh builds
                      the driver on the sanitizer build and runs 10,000 inputs per reader. A
                      crash or sanitizer report stops the run; the driver's leak check runs once,
                      when it ends ("exit").

Usage:
  bench/fuzz_readers.py --coravel build-sanitize/cli/coravel --count 500 --jobs 3 \\
      --result-file bc1_epi.crv [--readers own_map,own_data,...] [--seconds 3000]
  bench/fuzz_readers.py --driver build-fuzz/bench/fuzz_readers_driver --count 10000 --jobs 3 \\
      --result-file tests/example_results/bc1_epi.own.crv --keep fuzz-keep

The result file (for the readers of `report` and `plot`) is one written by `coravel run`, for
example `coravel run --map examples/bc1_epi.map --data examples/bc1_epi.txt --result
bc1_epi.crv` or its stored copy tests/example_results/bc1_epi.own.crv; the map and data files of
that run are given to `plot` as well. The plot reader draws the graphs in turn; with --coravel
it needs an X display (DISPLAY), as `coravel plot` does.
"""

import argparse
import atexit
import collections
import concurrent.futures
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLES = os.path.join(ROOT, "examples")

OUTCOMES = ["crash", "sanitizer", "timeout", "refused", "unnamed", "accepted", "warned",
            "other"]

# The verdict a planted mutation expects: refused (True), or read with a warning (WARNED).
WARNED = "warned"
# The start of every warning a run gives on its input files.
WARNING_MARK = "Warning: "


def planted_missed(planted, outcome):
    """Whether a planted mutation got another verdict than its own."""
    if planted == WARNED:
        return outcome in ("accepted", "refused", "unnamed", "other")
    return bool(planted) and outcome in ("accepted", "warned")

# Header keywords of the own formats whose repetition or junk after the count must be refused.
OWN_KEYWORDS = ["_Population", "_Genotypes", "_Observations", "_Environments", "_Replications",
                "_TraitNumber", "_TotalMarker", "_MarkerCode", "_Chromosomes", "_MarkerNumbers",
                "_MapFunction", "_DistanceUnit", "_MultiwayCross"]
# The keywords the linkage marker data reader reads, and the trait lines it copies (each once).
LINKAGE_KEYWORDS = ["_Population", "_Genotypes", "_TotalMarker", "_MarkerCode", "_Observations",
                    "_TraitNumber", "_Environments", "_Replications"]
COUNT_KEYWORDS = ["_Chromosomes", "_MarkerNumbers", "_Genotypes", "_Observations", "_TotalMarker",
                  "_TraitNumber"]

NUMBER = re.compile(rb"-?\d+(\.\d+)?")


# --- Mutations: each takes the file's bytes and a random generator and returns new bytes and
# --- whether the mutation plants a fault that must be refused.

def lines_of(text):
    return text.split(b"\n")


def flip_byte(text, rng):
    if not text:
        return text, False
    data = bytearray(text)
    at = rng.randrange(len(data))
    data[at] = rng.choice(b"0123456789.-+eE;,\t xXAB*_#=\n")
    return bytes(data), False


def delete_line(text, rng):
    lines = lines_of(text)
    if len(lines) > 1:
        del lines[rng.randrange(len(lines))]
    return b"\n".join(lines), False


def duplicate_line(text, rng):
    lines = lines_of(text)
    at = rng.randrange(len(lines))
    lines.insert(at, lines[at])
    return b"\n".join(lines), False


def swap_lines(text, rng):
    lines = lines_of(text)
    a, b = rng.randrange(len(lines)), rng.randrange(len(lines))
    lines[a], lines[b] = lines[b], lines[a]
    return b"\n".join(lines), False


def truncate(text, rng):
    return text[:rng.randrange(len(text) + 1)], False


def replace_number(text, rng):
    found = list(NUMBER.finditer(text))
    if not found:
        return flip_byte(text, rng)
    m = rng.choice(found)
    new = rng.choice([b"0", b"-1", b"1", b"2147483648", b"99999999999", b"1e308", b"-0.5",
                      b"inf", b"nan", b"0.0001", b"3.5", b"", b"x", b"1e-320", b"-2147483649",
                      str(rng.randint(-100, 100000)).encode()])
    return text[:m.start()] + new + text[m.end():], False


def insert_token(text, rng):
    lines = lines_of(text)
    at = rng.randrange(len(lines))
    words = lines[at].split(b" ")
    words.insert(rng.randrange(len(words) + 1),
                 rng.choice([b"x", b";", b"*", b".", b"-", b"*MarkerEnd*", b"*MapEnd*", b"-e",
                             b"_Genotypes", b"0", b"A", b"\t", b",,", b"*", b"-s"]))
    lines[at] = b" ".join(words)
    return b"\n".join(lines), False


def long_line(text, rng):
    lines = lines_of(text)
    at = rng.randrange(len(lines))
    lines.insert(at, rng.choice([b"A", b"1 ", b"x", b"*m ", b"9"]) * rng.randint(1000, 200000))
    return b"\n".join(lines), False


def crlf(text, rng):
    return text.replace(b"\n", rng.choice([b"\r\n", b"\r"])), False


def planted_non_ascii(text, rng):
    lines = lines_of(text)
    candidates = [i for i, line in enumerate(lines) if line.strip()]
    at = rng.choice(candidates)
    line = lines[at]
    pos = rng.randrange(len(line) + 1)
    lines[at] = line[:pos] + rng.choice(["\u00e9".encode(), "\u6807\u8bb0".encode(),
                                         b"\x01", b"\xff", b"\x0b"]) + line[pos:]
    return b"\n".join(lines), True


def planted_keyword_twice(text, rng, keywords=OWN_KEYWORDS):
    lines = lines_of(text)
    heads = [i for i, line in enumerate(lines)
             if line.split() and line.split()[0].decode("latin-1").upper()
             in [k.upper() for k in keywords]]
    if not heads:
        return flip_byte(text, rng)
    at = rng.choice(heads)
    lines.insert(rng.randrange(at + 1), lines[at])
    return b"\n".join(lines), True


def planted_count_junk(text, rng, keywords=COUNT_KEYWORDS):
    lines = lines_of(text)
    heads = [i for i, line in enumerate(lines)
             if len(line.split()) > 1 and line.split()[0].decode("latin-1").upper()
             in [k.upper() for k in keywords]]
    if not heads:
        return flip_byte(text, rng)
    at = rng.choice(heads)
    words = lines[at].split()
    k = 1  # the count (a second value of "_Genotypes" is a display scale)
    if words[0].upper() == b"_MARKERNUMBERS":
        k = rng.randrange(1, len(words))
    words[k] = words[k] + rng.choice([b"abc", b".7", b"x", b".0"])
    lines[at] = b"\t".join(words)
    return b"\n".join(lines), True


def planted_plot_number(text, rng):
    """A number of a plot section that no run writes: an F value or critical value that is not
    finite, above 1e+100 or negative."""
    lines = lines_of(text)
    in_plot = False
    spots = []
    for i, line in enumerate(lines):
        words = line.split()
        if words and words[0].startswith(b"_plot"):
            in_plot = True
            continue
        if words and words[0].startswith(b"_") and not words[0].startswith(b"_critical") \
                and not words[0].startswith(b"_interval") and not words[0].startswith(b"_distance") \
                and not words[0].startswith(b"_marker"):
            in_plot = False
        if not in_plot or not words:
            continue
        if words[0] == b"_critical_value" or not words[0].startswith(b"_"):
            if words[0] == b"_critical_value" or NUMBER.fullmatch(words[0]):
                spots.append(i)
    if not spots:
        return flip_byte(text, rng)
    replaced = number_replaced(lines, rng.choice(spots), rng,
                               [b"inf", b"nan", b"1e308", b"-1", b"-inf", b"-0.5"])
    return (replaced, True) if replaced is not None else flip_byte(text, rng)


def number_replaced(lines, at, rng, values):
    """The lines joined, one number of line at replaced by one of values; None when the line
    holds no number."""
    words = lines[at].split(b" ")
    numeric = [k for k, w in enumerate(words) if NUMBER.fullmatch(w)]
    if not numeric:
        return None
    k = rng.choice(numeric)
    words[k] = rng.choice(values)
    lines[at] = b" ".join(words)
    return b"\n".join(lines)


def planted_code_clash(text, rng):
    """A "_MarkerCode" line that gives one code to two classes."""
    lines = lines_of(text)
    for i, line in enumerate(lines):
        words = line.split()
        if not words or words[0].upper() != b"_MARKERCODE":
            continue
        pairs = [k for k, w in enumerate(words[1:], 1)
                 if b"=" in w and w.split(b"=")[0].upper() != b"CONJUNCTION"]
        if len(pairs) < 2:
            break
        a, b = rng.sample(pairs, 2)
        words[b] = words[b].split(b"=")[0] + b"=" + words[a].split(b"=", 1)[1]
        lines[i] = b"\t".join(words)
        return b"\n".join(lines), True
    return flip_byte(text, rng)


# --- Damage of a result file that the readers of `report` and `plot` must refuse: a file cut
# --- before its end, an effect cell beyond the bound of the plot sections, and, for `plot`, a
# --- result that does not fit the map it is given (effect rows that name markers of another
# --- map, or the map and data of another run).

EFFECT_KEYS = (b"_QTL_effect", b"_epistasis_effect", b"_triplet_interaction_effect")


def effect_rows(lines):
    """The indices of the rows of the effect tables (header lines aside)."""
    rows, inside = [], False
    for i, line in enumerate(lines):
        words = line.split()
        if words and words[0] in EFFECT_KEYS:
            inside = True
            continue
        if not words or words[0].startswith(b"_"):
            inside = False
            continue
        if inside and line.rstrip().endswith(b";") and not words[0].startswith(b"QTL"):
            rows.append(i)
    return rows


def planted_result_cut(text, rng):
    """The result cut anywhere before its last configuration line: it lost that line and its
    closing "Time used:" line."""
    end = text.rfind(b"\nFiltration Window")
    if end < 0:
        return flip_byte(text, rng)
    return text[:rng.randrange(end + 1)], True


def change_effect_cell(text, rng, cells_of, new_cell):
    """One cell of a row of an effect table changed, a planted fault: cells_of(words) gives the
    candidate cells of the row's words, new_cell(rng, word) the text that replaces one."""
    lines = lines_of(text)
    rows = effect_rows(lines)
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    words = lines[at].split(b" ")
    cells = cells_of(words)
    if not cells:
        return flip_byte(text, rng)
    k = rng.choice(cells)
    words[k] = new_cell(rng, words[k])
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


def planted_result_non_finite(text, rng):
    """An estimate, standard error or P value of an effect table that no run writes: not finite
    or beyond 1e+100 in magnitude. The last three numbers of a row are the estimate, standard
    error and P value of its last effect."""
    return change_effect_cell(
        text, rng, lambda words: [k for k, w in enumerate(words) if NUMBER.fullmatch(w)][-3:],
        lambda rng, word: rng.choice([b"nan", b"inf", b"-inf", b"1e300", b"-1e101", b"1e309"]))


def planted_result_foreign_names(text, rng):
    """An effect row that names its interval by markers of another map: the result no longer
    fits the map `plot` is given."""
    def foreign(rng, word):
        left, _, right = word.partition(b"-")
        return rng.choice([b"X" + left + b"-" + right, left + b"-X" + right, right + b"-" + left])

    return change_effect_cell(
        text, rng,
        lambda words: [k for k, w in enumerate(words) if b"-" in w and not NUMBER.match(w)],
        foreign)


def planted_foreign_map(text, rng):
    """The result, with up to two generic mutations, read with the map and data of another run
    (reader result_plot_foreign_map): it fits that map no more than the intact result."""
    for _ in range(rng.choice([0, 1, 2])):
        text, _ = rng.choice(GENERIC)(text, rng)
    return text, True


# --- Damage of a result file that keeps every line readable but changes what it means: the
# --- sections of a trait block are checked as the writers write them (row counts against the
# --- tables that list the same loci, grid sizes against their axes, P values, support ranges
# --- around positions, numbers where numbers stand), so each must be refused.

LISTING_KEYS = (b"_QTL_heritability", b"_QTL_heterosis", b"_epistasis_heritability",
                b"_epistasis_heterosis", b"_triplet_heritability",
                b"_three_SNP_interaction_heritability")
# Tables with numbers beside the effect tables: the key and the label cells before the numbers.
VALUE_TABLES = {b"_QTL_heritability": 1, b"_QTL_heterosis": 1, b"_epistasis_heritability": 2,
                b"_epistasis_heterosis": 2, b"_triplet_heritability": 3,
                b"_three_SNP_interaction_heritability": 3, b"_genotype_value": 1,
                b"_heterosis": 1, b"_variance_components": 0}
CONFIG_VALUES = [b"Replication is considered as block", b"Permutation times",
                 b"Gibbs Sampling Size", b"Superior Genotype Prediction",
                 b"Candidate Interval and Interval Pairs",
                 b"Putative QTLs and Epistatic QTLs Detection",
                 b"QTL Effects (to present significant QTL effects)", b"Testing Window",
                 b"Walk Speed", b"Filtration Window"]


def section_bodies(lines):
    """Per section key line: the key and the indices of its body (up to an empty line or the
    next key line)."""
    found = []
    for i, line in enumerate(lines):
        words = line.split()
        if not words or not line.startswith(b"_"):
            continue
        body = []
        for j in range(i + 1, len(lines)):
            if not lines[j].strip() or lines[j].startswith(b"_"):
                break
            body.append(j)
        found.append((words[0], i, body))
    return found


def listed_effect_rows(lines):
    """The rows of the effect tables whose loci a heritability or heterosis table lists."""
    keys = {k for k, _, body in section_bodies(lines) if k in LISTING_KEYS and len(body) > 1}
    wanted = set()
    if keys & {b"_QTL_heritability", b"_QTL_heterosis"}:
        wanted.add(b"_QTL_effect")
    if keys & {b"_epistasis_heritability", b"_epistasis_heterosis"}:
        wanted.add(b"_epistasis_effect")
    if keys & {b"_triplet_heritability"}:
        wanted.add(b"_triplet_interaction_effect")
    rows = []
    for key, _, body in section_bodies(lines):
        if key in wanted and len(body) > 1:
            header = body[0]
            first = lines[header].split()[0]
            for j in body[1:]:
                if lines[j].split()[0] == first:
                    break  # the table of interaction effects after the first
                rows.append(j)
    return rows


def line_lost_or_twice(text, rng, rows_of, lose):
    """One of the lines rows_of(lines) gives deleted (with chance lose) or given twice."""
    lines = lines_of(text)
    rows = rows_of(lines)
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    if rng.random() < lose:
        del lines[at]
    else:
        lines.insert(at, lines[at])
    return b"\n".join(lines), True


def planted_effect_row_lost_or_twice(text, rng):
    """An effect row deleted or given twice: the heritability table still lists its QTL."""
    return line_lost_or_twice(text, rng, listed_effect_rows, 0.5)


def planted_effect_empty_line(text, rng):
    """An empty line between the header and a row, or between two rows, of an effect table."""
    lines = lines_of(text)
    rows = effect_rows(lines)
    if not rows:
        return flip_byte(text, rng)
    lines.insert(rng.choice(rows), b"")
    return b"\n".join(lines), True


def grid_rows(lines):
    """The rows of the grids of the plot sections after their first: lines of numbers that
    follow another line of numbers of the same section."""
    rows, inside = [], False
    for i, line in enumerate(lines):
        words = line.split()
        if words and words[0].startswith(b"_"):
            inside = words[0].startswith(b"_plot") or words[0] in (
                b"_critical_value", b"_interval", b"_interval_x", b"_interval_y", b"_interval_z",
                b"_distance", b"_distance_x", b"_distance_y", b"_distance_z", b"_marker")
            continue
        if inside and words and NUMBER.fullmatch(words[0]):
            rows.append(i)
    return rows


def planted_plot_line_twice(text, rng):
    """A line of numbers of a plot section (a grid row, an F value line) given twice."""
    return line_lost_or_twice(text, rng, grid_rows, 0.0)


def planted_plot_key_lost(text, rng):
    """The key line of a plot section deleted."""
    return line_lost_or_twice(
        text, rng, lambda lines: [i for i, line in enumerate(lines) if line.startswith(b"_plot")],
        1.0)


def planted_interaction_row_moved(text, rng):
    """A row of the pair F map moved down to a place where an F value of it falls on or below
    the diagonal (each pair is tested once, above it)."""
    lines = lines_of(text)
    for i, line in enumerate(lines):
        if line.split()[:1] not in ([b"_plot_interval_interaction"], [b"_plot_marker_interaction"]):
            continue
        first = i + 2
        rows = []
        while first + len(rows) < len(lines) and NUMBER.fullmatch(
                (lines[first + len(rows)].split() or [b""])[0]):
            rows.append(first + len(rows))
        moves = []
        for r, at in enumerate(rows):
            values = [float(v) for v in lines[at].replace(b";", b" ").split()]
            nonzero = [c for c, v in enumerate(values) if v != 0.0]
            if nonzero:
                moves += [(r, j) for j in range(max(r + 1, nonzero[0]), len(rows))]
        if not moves:
            break
        r, j = rng.choice(moves)
        moved = lines.pop(rows[r])
        lines.insert(rows[j], moved)
        return b"\n".join(lines), True
    return flip_byte(text, rng)


def planted_effect_cell_meaning(text, rng):
    """A P value outside 0 to 1, a support range reversed, or a position moved out of its
    range, in a row of an effect table."""
    lines = lines_of(text)
    rows = effect_rows(lines)
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w]
    kind = rng.choice(["p", "range", "position"])
    if kind == "p":
        # The P value of the last effect: the last cell before the closing ";".
        k = cells[-2] if words[cells[-1]] == b";" else cells[-1]
        if words[k] == b"---":
            return flip_byte(text, rng)
        words[k] = rng.choice([b"1.500000", b"-0.1", b"2", b"1.000001"])
    else:
        ranges = [k for k in cells if re.fullmatch(rb"\d+(\.\d+)?-\d+(\.\d+)?", words[k])]
        if not ranges:
            return flip_byte(text, rng)
        k = rng.choice(ranges)
        low, high = words[k].split(b"-")
        if kind == "range" and float(low) < float(high):
            words[k] = high + b"-" + low
        else:
            words[cells[cells.index(k) - 1]] = b"%.1f" % (float(high) + rng.choice([0.5, 5, 300]))
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


def planted_table_value(text, rng):
    """A value no run writes in a table beside the effect tables or in the configuration
    section: not a number, not finite, beyond 1e+100, a genotype class no prediction names."""
    lines = lines_of(text)
    spots = []
    for key, _, body in section_bodies(lines):
        if key in VALUE_TABLES and body:
            labels = VALUE_TABLES[key]
            value_lines = body[1::2] if key == b"_variance_components" else body[1:]
            spots += [(j, labels) for j in value_lines]
        elif key == b"_superior_genotype" and len(body) > 1:
            spots += [(j, -1) for j in body[1:]]
    spots += [(i, -2) for i, line in enumerate(lines)
              if any(line.startswith(label) for label in CONFIG_VALUES)]
    if not spots:
        return flip_byte(text, rng)
    at, labels = rng.choice(spots)
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w]
    if labels == -2:
        k = cells[-1]
        words[k] = rng.choice([b"abc", b"nan", b"-1", b"1e300", b"inf"])
    elif labels == -1:
        k = rng.choice(cells[1:])
        words[k] = rng.choice([b"abc", b"QX", b"Q", b"1.5"])
    else:
        replaced = number_replaced(lines, at, rng,
                                   [b"abc", b"nan", b"inf", b"-inf", b"1e300", b"-1e101"])
        return (replaced, True) if replaced is not None else flip_byte(text, rng)
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


def planted_result_twice(text, rng):
    """The whole result written twice, one copy after the other."""
    return text + (b"" if text.endswith(b"\n") else b"\n") + text, True


# --- Damage that moves what a result means without making a line unreadable, round 3: a
# --- misspelt section key (its section would be passed over), the tables left unchecked before
# --- (the triplet table of the SNP models, the further blocks of an effect table, genotypic
# --- values, superior genotypes, heterosis, individual values, the configuration section),
# --- values outside their domain and, for `plot`, QTL drawn elsewhere than their markers.

# Every key of a result file (the numbered "_environment_N" and "_for_N%_..." aside).
RESULT_KEYS = [
    b"_trait", b"_plot_interval", b"_plot_marker", b"_critical_value", b"_interval", b"_marker",
    b"_distance", b"_plot_interval_interaction", b"_plot_marker_interaction",
    b"_plot_interval_triplet_interaction", b"_plot_QTL", b"_plot_epistasis", b"_interval_x",
    b"_interval_y", b"_interval_z", b"_distance_x", b"_distance_y", b"_distance_z",
    b"_plot_triplet", b"_F_plot_for_R", b"_variance_components", b"_heterosis",
    b"_all_peaks_1D", b"_all_peaks_2D", b"_all_peaks_3D", b"_QTL_effect", b"_QTL_heritability",
    b"_QTL_heterosis", b"_epistasis_effect", b"_epistasis_heritability",
    b"_epistasis_heterosis", b"_triplet_interaction_effect", b"_triplet_heritability",
    b"_three_SNP_interaction_heritability", b"_genotype_value", b"_superior_genotype",
    b"_individual_genotype_value", b"_general", b"_Phenomenon_correlation_coefficient:",
    b"_Genetic_effects_correlation_coefficient:",
    b"_Gene_by_Environment_effects_correlation_coefficient:",
    b"_Configuration_setting_in_computation", b"_General", b"_Significance_Level_Configuration",
    b"_Genome_Scan_Configuration"]
NUMBERED_KEY = re.compile(rb"_environment_\d+|_for_\d+%_(highest|lowest)_value")


def is_result_key(word):
    return word in RESULT_KEYS or NUMBERED_KEY.fullmatch(word) is not None


def key_typo(word, rng):
    """The key with one letter off: changed, lost, added, two swapped, or its case changed."""
    letters = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for _ in range(20):
        at = rng.randrange(1, len(word))
        kind = rng.randrange(5)
        if kind == 0:
            typo = word[:at] + bytes([rng.choice(letters)]) + word[at + 1:]
        elif kind == 1:
            typo = word[:at] + word[at + 1:]
        elif kind == 2:
            typo = word[:at] + bytes([rng.choice(letters)]) + word[at:]
        elif kind == 3 and at + 1 < len(word):
            typo = word[:at] + word[at + 1:at + 2] + word[at:at + 1] + word[at + 2:]
        else:
            typo = word.swapcase() if rng.random() < 0.3 else (
                word[:at] + word[at:at + 1].swapcase() + word[at + 1:])
        if typo != word and len(typo) > 1 and not is_result_key(typo):
            return typo
    return None


def planted_section_key_typo(text, rng):
    """A key of the file (a section key, a keyed line of a plot section, a key of the
    configuration) misspelt by one letter or in another case."""
    lines = lines_of(text)
    keyed = [i for i, line in enumerate(lines)
             if line.startswith(b"_") and is_result_key(line.split()[0].split(b";")[0])]
    if not keyed:
        return flip_byte(text, rng)
    at = rng.choice(keyed)
    word = lines[at].split()[0].split(b";")[0]
    typo = key_typo(word, rng)
    if typo is None:
        return flip_byte(text, rng)
    lines[at] = typo + lines[at][len(word):]
    return b"\n".join(lines), True


def effect_tables(lines):
    """The blocks of the effect tables: per block its header index and row indices (a further
    block under one key, with a header of its own, and the triplet table of the SNP models,
    which has no key line, included)."""
    blocks = []
    i = 0
    while i < len(lines):
        words = lines[i].split()
        opens = words and (words[0] in EFFECT_KEYS or (
            words[0] == b"QTL_i" and b"QTL_k" in words and b"SE" in words))
        if not opens:
            i += 1
            continue
        header = i + 1 if words[0] in EFFECT_KEYS else i
        while header < len(lines) and lines[header].split()[:1] in ([b"QTL"], [b"QTL_i"]):
            rows = []
            j = header + 1
            while j < len(lines) and lines[j].strip() and not lines[j].startswith(b"_") and \
                    lines[j].split()[0] not in (b"QTL", b"QTL_i"):
                rows.append(j)
                j += 1
            blocks.append((header, rows))
            # One empty line, then a further block with a header of its own.
            if j + 1 < len(lines) and not lines[j].strip() and \
                    lines[j + 1].split()[:1] == lines[header].split()[:1]:
                header = j + 1
            else:
                break
        i = header + 1
    return blocks


def planted_snp_triplet_row(text, rng):
    """A row of an effect table (the triplet table of the SNP models, written without a key
    line, included) with a reversed range, a cell beyond 1e+100, a negative standard error or a
    P value above 1."""
    lines = lines_of(text)
    rows = [(j, header) for header, rows in effect_tables(lines) for j in rows]
    if not rows:
        return flip_byte(text, rng)
    at, header = rng.choice(rows)
    loci = 3 if b"QTL_k" in lines[header] else (2 if b"QTL_j" in lines[header] else 1)
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w and w != b";"]
    kind = rng.choice(["range", "big", "se", "p"])
    ranges = [cells[4 * l + 3] for l in range(loci) if 4 * l + 3 < len(cells)]
    if kind == "range" and ranges:
        k = rng.choice(ranges)
        low, high = words[k].split(b"-")
        words[k] = b"%.1f-%s" % (float(high) + 8.0, low)
    else:
        # The effects after the loci: estimate, standard error and P value of each.
        effects = cells[4 * loci:]
        groups = [effects[g:g + 3] for g in range(0, len(effects) - 2, 3)
                  if words[effects[g]] != b"---"]
        if not groups:
            return flip_byte(text, rng)
        estimate, se, p = rng.choice(groups)
        if kind == "se":
            words[se] = b"-" + words[se].lstrip(b"-")
        elif kind == "p":
            words[p] = rng.choice([b"7.000000", b"1.5", b"-0.2"])
        else:
            words[estimate] = rng.choice([b"1e400", b"-1e200", b"inf"])
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


def planted_further_block_relabel(text, rng):
    """A row of a further block of an effect table (the environment interactions of the first
    block's rows) that names the loci of another row, or one of its rows lost."""
    lines = lines_of(text)
    blocks = effect_tables(lines)
    further = [(b, blocks[k - 1]) for k, b in enumerate(blocks)
               if k > 0 and b[1] and lines[b[0]].split()[:1] == lines[blocks[k - 1][0]].split()[:1]
               and len(b[1]) == len(blocks[k - 1][1])]
    if not further:
        return flip_byte(text, rng)
    (header, rows), _ = rng.choice(further)
    at = rng.choice(rows)
    loci = 3 if b"QTL_k" in lines[header] else (2 if b"QTL_j" in lines[header] else 1)
    others = [j for j in rows if lines[j].split()[:4 * loci] != lines[at].split()[:4 * loci]]
    if not others or rng.random() < 0.2:
        del lines[at]
        return b"\n".join(lines), True
    source = lines[rng.choice(others)].split()
    words = lines[at].split()
    lines[at] = b"  ".join(source[:4 * loci] + words[4 * loci:])
    return b"\n".join(lines), True


def planted_prediction_rows(text, rng):
    """A prediction that no run writes: a genotypic value entry renamed, lost or moved, a locus
    of the effect tables lost from the superior genotypes, a heterosis row renamed or lost, an
    individual's genotypic value that is not the sum of its contributions."""
    lines = lines_of(text)
    bodies = section_bodies(lines)
    effect_loci = set()
    for header, rows in effect_tables(lines):
        loci = 3 if b"QTL_k" in lines[header] else (2 if b"QTL_j" in lines[header] else 1)
        for j in rows:
            effect_loci.update(lines[j].split()[0:4 * loci:4])
    spots = []
    for key, _, body in bodies:
        if key == b"_genotype_value" and len(body) > 1:
            spots += [("entry", j) for j in body[1:]]
        elif key == b"_superior_genotype":
            listed = collections.Counter(lines[j].split()[0] for j in body[1:])
            spots += [("superior", j) for j in body[1:]
                      if lines[j].split()[0] in effect_loci and listed[lines[j].split()[0]] == 1]
        elif key == b"_heterosis" and len(body) > 1:
            spots += [("heterosis", j) for j in body[1:]]
        elif key.startswith(b"_for_"):
            spots += [("individual", j) for j in body[1:]]
    if not spots:
        return flip_byte(text, rng)
    kind, at = rng.choice(spots)
    words = lines[at].split(b" ")
    if kind == "entry":
        choice = rng.randrange(3)
        if choice == 0:
            words[0] = rng.choice([b"P3", b"F2", b"P1", b"SuperiorLine(*)", b"F1",
                                   b"SuperiorHybrid(+)"])
            if words[0] == lines[at].split(b" ")[0]:
                words[0] = b"P0"
        elif choice == 1:
            del lines[at]
            return b"\n".join(lines), True
        else:
            if at + 1 < len(lines) and lines[at + 1].strip():
                lines[at], lines[at + 1] = lines[at + 1], lines[at]
            else:
                del lines[at]
            return b"\n".join(lines), True
    elif kind == "superior":
        del lines[at]
        return b"\n".join(lines), True
    elif kind == "heterosis":
        if rng.random() < 0.5:
            del lines[at]
            return b"\n".join(lines), True
        label = b"better parent" if lines[at].startswith(b"mid") else b"mid-parent"
        lines[at] = label + lines[at][len(b"better parent" if label == b"mid-parent"
                                          else b"mid-parent"):]
        return b"\n".join(lines), True
    else:
        cells = [k for k, w in enumerate(words) if NUMBER.fullmatch(w)]
        if not cells:
            return flip_byte(text, rng)
        k = rng.choice(cells)
        words[k] = b"%.4f" % (float(words[k]) + rng.choice([-1.0, 0.5, 2.0, 10.0]))
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


SETTING_LINE = re.compile(rb"(%s)(\s+)(\S+)" % b"|".join(re.escape(c) for c in CONFIG_VALUES))


def planted_configuration_line(text, rng):
    """The configuration section with a setting given twice (the same or another value), a
    misspelt label, or a line of another section."""
    lines = lines_of(text)
    settings = [i for i, line in enumerate(lines) if SETTING_LINE.match(line)]
    if not settings:
        return flip_byte(text, rng)
    at = rng.choice(settings)
    kind = rng.randrange(3)
    if kind == 0:
        match = SETTING_LINE.match(lines[at])
        value = match.group(3)
        other = rng.choice([value, b"yes" if value == b"no" else b"no", b"5000", b"0.01",
                            b"2.00"])
        lines.insert(at + rng.choice([0, 1]), match.group(1) + match.group(2) + other)
    elif kind == 1:
        label = SETTING_LINE.match(lines[at]).group(1)
        typo = key_typo(b"_" + label, rng)
        if typo is None or typo[1:] == label or not typo.startswith(b"_"):
            return flip_byte(text, rng)
        lines[at] = typo[1:] + lines[at][len(label):]
    else:
        lines.insert(at + 1, rng.choice([b"P1                  0.1692", b"1-4       0.3257",
                                         b"Entry               G"]))
    return b"\n".join(lines), True


# The QTL effect table of a multiway dominance model: allele-pair columns D12 ...
MULTIWAY_DOMINANCE = re.compile(rb"\nQTL .* D12 ")
SHARE_KEYS = (b"_QTL_heritability", b"_epistasis_heritability", b"_triplet_heritability",
              b"_three_SNP_interaction_heritability")


def planted_out_of_domain(text, rng):
    """A value outside its domain: a variance-component share outside 0 to 1, a heritability
    below 0 (not in a multiway dominance model, whose additive heritabilities can be negative;
    any heritability can be above 1), a trait or test point number that is not whole, a trait
    without its name, an inf or a negative position in a peak list."""
    lines = lines_of(text)
    spots = []
    previous = b""
    heritabilities = not MULTIWAY_DOMINANCE.search(text)
    for key, i, body in section_bodies(lines):
        if key in SHARE_KEYS and heritabilities:
            spots += [("heritability", j) for j in body[1:]]
        elif key == b"_variance_components":
            for j in body[1::2]:
                if lines[j - 1].startswith(b"V(G)/V(P)"):
                    spots.append(("share", j))
                elif heritabilities:
                    spots.append(("heritability", j))
        elif key == b"_critical_value" and previous.startswith(b"_all_peaks_"):
            spots += [("peak", j) for j in body[1:]]  # the header, then the peaks
        previous = key
    spots += [("trait", i) for i, line in enumerate(lines) if line.startswith(b"_trait ")]
    spots += [("interval", i) for i, line in enumerate(lines)
              if line.split()[:1] in ([b"_interval"], [b"_interval_x"], [b"_marker"])]
    if not spots:
        return flip_byte(text, rng)
    kind, at = rng.choice(spots)
    words = lines[at].split(b" ")
    numbers = [k for k, w in enumerate(words) if NUMBER.fullmatch(w)]
    if kind == "trait":
        if rng.random() < 0.5:
            lines[at] = b" ".join(lines[at].split()[:2])
        else:
            parts = lines[at].split(b" ")
            parts[1] = parts[1] + b".01"
            lines[at] = b" ".join(parts)
        return b"\n".join(lines), True
    if not numbers:
        return flip_byte(text, rng)
    k = rng.choice(numbers)
    if kind == "share":
        words[k] = rng.choice([b"1.3257", b"-0.1802", b"2.0000", b"-1"])
    elif kind == "heritability":
        words[k] = rng.choice([b"-0.1802", b"-1"])
    elif kind == "interval":
        words[k] = words[k] + rng.choice([b".01", b".5"])
    else:
        positions = [n for n in numbers if b"." in words[n]][:-1]  # the F value is last
        if not positions:
            return flip_byte(text, rng)
        k = rng.choice(positions + [numbers[-1]])
        words[k] = rng.choice([b"inf", b"nan", b"-5.0", b"1e400"])
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


def planted_drawn_elsewhere(text, rng):
    """For `plot` with the map of the result's run: an effect row whose QTL label names another
    chromosome or one the map lacks than its markers, or whose position and range lie beyond
    the end of its chromosome."""
    lines = lines_of(text)
    rows = [j for _, rows in effect_tables(lines) for j in rows]
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w]
    labels = [k for k in cells[::1] if re.fullmatch(rb"\d+-\d+", words[k])]
    if not labels:
        return flip_byte(text, rng)
    k = rng.choice(labels)
    chromosome, interval = words[k].split(b"-")
    if rng.random() < 0.6:
        other = rng.choice([c for c in range(1, 10) if c != int(chromosome)])
        relabelled = b"%d-%s" % (other, interval)
        if rng.random() < 0.5:
            # The label changed in every cell of the file that holds it, so that only the
            # markers on the map tell.
            label = words[k]
            for i, line in enumerate(lines):
                cells_i = line.split(b" ")
                lines[i] = b" ".join(relabelled if c == label else c for c in cells_i)
            return b"\n".join(lines), True
        words[k] = relabelled
    else:
        at_cell = cells.index(k)
        position, range_cell = cells[at_cell + 2], cells[at_cell + 3]
        shift = rng.choice([300.0, 500.0])
        low, high = words[range_cell].split(b"-")
        words[position] = b"%.1f" % (float(words[position]) + shift)
        words[range_cell] = b"%.1f-%.1f" % (float(low) + shift, float(high) + shift)
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


# --- Damage of round 4: the format as the writers write it. A head of a table misspelt or with
# --- two labels swapped (each column would take the meaning of another), a section's key line
# --- lost, a locus label on a chromosome or interval the file's own scan does not have (or of
# --- another shape), and a row that the writer never repeats given twice.

HEAD_KEYS = (b"_QTL_heritability", b"_epistasis_heritability", b"_triplet_heritability",
             b"_three_SNP_interaction_heritability", b"_QTL_heterosis", b"_epistasis_heterosis",
             b"_heterosis", b"_genotype_value", b"_superior_genotype", b"_variance_components",
             b"_all_peaks_1D", b"_all_peaks_2D", b"_all_peaks_3D")


def head_lines(lines):
    """The head lines of the tables: those of HEAD_KEYS (the variance components' label lines)
    and of every block of the effect tables."""
    heads = []
    for key, i, body in section_bodies(lines):
        # A peak list's head follows its critical value, which opens a section of its own.
        if key == b"_critical_value" and lines[i - 1].startswith(b"_all_peaks_"):
            heads += body[:1]
        if key not in HEAD_KEYS or not body:
            continue
        if key.startswith(b"_all_peaks_"):
            heads += body[1:2]
        elif key == b"_variance_components":
            heads += body[0::2]
        else:
            heads.append(body[0])
    heads += [header for header, _ in effect_tables(lines)]
    return heads


def letter_typo(word, rng):
    """The word with one letter changed, lost, added, two swapped or its case changed."""
    letters = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for _ in range(20):
        at = rng.randrange(len(word))
        kind = rng.randrange(5)
        if kind == 0:
            typo = word[:at] + bytes([rng.choice(letters)]) + word[at + 1:]
        elif kind == 1 and len(word) > 1:
            typo = word[:at] + word[at + 1:]
        elif kind == 2:
            typo = word[:at] + bytes([rng.choice(letters)]) + word[at:]
        elif kind == 3 and at + 1 < len(word):
            typo = word[:at] + word[at + 1:at + 2] + word[at:at + 1] + word[at + 2:]
        else:
            typo = word[:at] + word[at:at + 1].swapcase() + word[at + 1:]
        if typo != word and typo and not NUMBER.fullmatch(typo):
            return typo
    return None


def planted_head_damage(text, rng):
    """A label of a table's head misspelt by a letter, or two of its labels swapped."""
    lines = lines_of(text)
    heads = head_lines(lines)
    if not heads:
        return flip_byte(text, rng)
    at = rng.choice(heads)
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w and w != b";"]
    if len(cells) >= 2 and rng.random() < 0.5:
        pairs = [(a, b) for a in cells for b in cells if a < b and words[a] != words[b]]
        if not pairs:
            return flip_byte(text, rng)
        a, b = rng.choice(pairs)
        words[a], words[b] = words[b], words[a]
    else:
        k = rng.choice(cells)
        typo = letter_typo(words[k], rng)
        # Both spellings of the P value's label are written (the multiway blocks by
        # environment write "P-value"): one for the other means the same.
        if typo is None or {typo, words[k]} == {b"P-Value", b"P-value"}:
            return flip_byte(text, rng)
        words[k] = typo
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


TABLE_KEYS = HEAD_KEYS + EFFECT_KEYS


def planted_section_key_lost(text, rng):
    """The key line of a table deleted (a plot section's key is planted_plot_key_lost's)."""
    return line_lost_or_twice(
        text, rng, lambda lines: [i for i, line in enumerate(lines)
                                  if line.split()[:1] and line.split()[0] in TABLE_KEYS], 1.0)


def scan_chromosomes(lines):
    """The intervals of every chromosome that the first trait's interval scan covers (the
    numbers of "_interval" of its "_plot_interval" section, or of its "_plot_QTL" section where
    the profile is one of markers, counted over the whole map by their left markers)."""
    key = b"_plot_interval" if any(line.split()[:1] == [b"_plot_interval"] for line in lines) \
        else b"_plot_QTL"
    for i, line in enumerate(lines):
        if line.split()[:1] == [key]:
            for j in range(i + 1, min(i + 4, len(lines))):
                words = lines[j].replace(b";", b" ").split()
                if words[:1] == [b"_interval"]:
                    counts, previous = [], 0
                    for g in sorted({int(w) for w in words[1:]}):
                        if not counts:
                            counts = [0] * (g - 1) + [0]
                        elif g != previous + 1:
                            counts += [0] * (g - previous - 2) + [0]
                        counts[-1] += 1
                        previous = g
                    return counts
    return []


def label_cells(lines):
    """Every cell that holds a locus label: the QTL cells of the effect tables, peak lists,
    heritability, heterosis and superior-genotype tables."""
    spots = []
    steps = {b"_all_peaks_1D": (1, 3), b"_all_peaks_2D": (2, 3), b"_all_peaks_3D": (3, 3),
             b"_QTL_heritability": (1, 1), b"_QTL_heterosis": (1, 1),
             b"_epistasis_heritability": (2, 1), b"_epistasis_heterosis": (2, 1),
             b"_triplet_heritability": (3, 1), b"_three_SNP_interaction_heritability": (3, 1),
             b"_superior_genotype": (1, 1)}
    for key, _, body in section_bodies(lines):
        if key not in steps:
            continue
        loci, step = steps[key]
        rows = body[2:] if key.startswith(b"_all_peaks_") else body[1:]
        spots += [(j, l * step) for j in rows for l in range(loci)]
    for header, rows in effect_tables(lines):
        loci = 3 if b"QTL_k" in lines[header] else (2 if b"QTL_j" in lines[header] else 1)
        spots += [(j, 4 * l) for j in rows for l in range(loci)]
    return spots


def planted_foreign_locus(text, rng):
    """A locus label on a chromosome or an interval that the file's scan does not have, or of
    another shape ("1.0-4", "1-04", "4"): the cell changed alone, or throughout the file."""
    lines = lines_of(text)
    spots = label_cells(lines)
    counts = scan_chromosomes(lines)
    if not spots or not counts:
        return flip_byte(text, rng)
    at, k = rng.choice(spots)
    cells = lines[at].split()
    if k >= len(cells) or not re.fullmatch(rb"\d+-\d+", cells[k]):
        return flip_byte(text, rng)
    label = cells[k]
    chromosome, interval = (int(x) for x in label.split(b"-"))
    kind = rng.randrange(3)
    if kind == 0:
        new = b"%d-%d" % (len(counts) + rng.randint(1, 5), interval)
    elif kind == 1:
        new = b"%d-%d" % (chromosome, counts[chromosome - 1] + rng.randint(1, 30))
    else:
        new = rng.choice([b"%d.0-%d" % (chromosome, interval), b"%d-0%d" % (chromosome, interval),
                          b"%d_%d" % (chromosome, interval), b"-%d-%d" % (chromosome, interval)])
    if rng.random() < 0.5:
        lines = [b" ".join(new if c == label else c for c in line.split(b" ")) for line in lines]
    else:
        words = lines[at].split(b" ")
        spot = [n for n, w in enumerate(words) if w][k]
        words[spot] = new
        lines[at] = b" ".join(words)
    return b"\n".join(lines), True


def repeated_rows(lines):
    """The rows that a writer never repeats: peaks of the scans, rows of the effect tables and
    of the tables that list their loci, genotypic value entries, heterosis rows and the lines
    of the configuration section."""
    rows = []
    for key, _, body in section_bodies(lines):
        if key.startswith(b"_all_peaks_"):
            rows += body[2:]
        elif key in LISTING_KEYS or key in (b"_genotype_value", b"_heterosis"):
            rows += body[1:]
    rows += [j for _, block in effect_tables(lines) for j in block]
    rows += [i for i, line in enumerate(lines) if SETTING_LINE.match(line)]
    return rows


def planted_row_repeated(text, rng):
    """A row that the writer never repeats given twice, right after itself or elsewhere in its
    table."""
    lines = lines_of(text)
    rows = repeated_rows(lines)
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    lines.insert(at + rng.choice([0, 1]), lines[at])
    return b"\n".join(lines), True


RESULT_PLANTED_4 = [planted_head_damage, planted_section_key_lost, planted_foreign_locus,
                    planted_row_repeated]


# --- Damage of round 5, siblings of round 4: a section of a trait block moved or two swapped, a
# --- key line that a run writes alone given words after its key, a section of a scan that the
# --- run did not make (its "_General" sentence does not name the scan), and a QTL, pair or
# --- triplet given a second time in every table that lists it (its loci in another order) or a
# --- pair joining a locus with itself, a peak given again with its loci in another order or its
# --- position spelt otherwise.

# The sections of a trait block in the writers' order (result_text/section_keys.h).
BLOCK_ORDER = [b"_plot_interval", b"_plot_marker", b"_plot_interval_interaction",
               b"_plot_marker_interaction", b"_plot_interval_triplet_interaction", b"_plot_QTL",
               b"_plot_epistasis", b"_plot_triplet", b"_variance_components", b"_heterosis",
               b"_all_peaks_1D", b"_QTL_effect", b"_QTL_heritability", b"_QTL_heterosis",
               b"_all_peaks_2D", b"_epistasis_effect", b"_epistasis_heritability",
               b"_epistasis_heterosis", b"_all_peaks_3D", b"_triplet_interaction_effect",
               b"_triplet_heritability", b"_three_SNP_interaction_heritability",
               b"_genotype_value", b"_superior_genotype", b"_individual_genotype_value"]


def block_sections(lines):
    """Per trait block the sections of BLOCK_ORDER as (key, first line, end): a section runs up
    to the next line that opens a section of the order, a trait, the correlations of a trait
    group or the configuration."""
    blocks, current = [], None
    for i, line in enumerate(lines):
        words = line.split()
        if not words or not line.startswith(b"_"):
            continue
        key = words[0]
        if key in BLOCK_ORDER or key == b"_trait" or key.endswith(b":") or \
                key == b"_Configuration_setting_in_computation":
            if current and current[-1][2] is None:
                current[-1][2] = i
            if key == b"_trait":
                current = []
                blocks.append(current)
            elif key in BLOCK_ORDER and current is not None:
                current.append([key, i, None])
    for block in blocks:
        if block and block[-1][2] is None:
            block[-1][2] = len(lines)
    return blocks


def planted_section_moved(text, rng):
    """A section of a trait block moved before a section that a run writes before it, or two
    sections swapped."""
    lines = lines_of(text)
    blocks = [b for b in block_sections(lines) if len(b) > 1]
    pairs = [(a, b) for block in blocks for x, a in enumerate(block) for b in block[x + 1:]
             if BLOCK_ORDER.index(a[0]) < BLOCK_ORDER.index(b[0])]
    if not pairs:
        return flip_byte(text, rng)
    (key_a, a0, a1), (key_b, b0, b1) = rng.choice(pairs)
    first, second = lines[a0:a1], lines[b0:b1]
    kind = rng.randrange(3)
    if kind == 0:  # the later one moved before the earlier one
        lines = lines[:a0] + second + lines[a0:b0] + lines[b1:]
    elif kind == 1:  # the earlier one moved after the later one
        lines = lines[:a0] + lines[a1:b1] + first + lines[b1:]
    else:  # the two swapped
        lines = lines[:a0] + second + lines[a1:b0] + first + lines[b1:]
    return b"\n".join(lines), True


def planted_key_words(text, rng):
    """Words after a key that a run writes alone on its line ("_QTL_effect 2-3")."""
    lines = lines_of(text)
    alone = [i for i, line in enumerate(lines) if line.split()[:1] and len(line.split()) == 1 and
             (line.split()[0] in BLOCK_ORDER or line.split()[0].endswith(b":") or
              NUMBERED_KEY.fullmatch(line.split()[0]))]
    if not alone:
        return flip_byte(text, rng)
    at = rng.choice(alone)
    lines[at] = lines[at].rstrip() + rng.choice([b" x", b" 2-3", b" 1.5", b"\tx", b" _trait"])
    return b"\n".join(lines), True


PAIR_KEYS = (b"_plot_interval_interaction", b"_plot_marker_interaction", b"_plot_epistasis",
             b"_all_peaks_2D", b"_epistasis_effect", b"_epistasis_heritability",
             b"_epistasis_heterosis")
TRIPLET_KEYS = (b"_plot_triplet", b"_triplet_interaction_effect", b"_triplet_heritability")


def planted_scan_not_run(text, rng):
    """The part of the "_General" sentence that names the scan of pairs (or of triplets) taken
    out, while the file holds sections of that scan: they stand as sections of a run that did
    not make it."""
    lines = lines_of(text)
    keys = {line.split()[0] for line in lines if line.startswith(b"_") and line.split()}
    phrases = []
    if keys & set(PAIR_KEYS):
        phrases.append(b"epistatic QTLs detection")
    if keys & set(TRIPLET_KEYS):
        phrases.append(b"triplet interaction QTLs detection")
    if not phrases:
        return flip_byte(text, rng)
    phrase = rng.choice(phrases)
    at = text.rfind(phrase)
    if at < 0:
        return flip_byte(text, rng)
    return text[:at] + rng.choice([b"", b"QTLs detection", b"epistatic QTLs"]) + \
        text[at + len(phrase):], True


# The tables that list the loci of each effect table row for row.
LISTS_OF = {b"_QTL_effect": (b"_QTL_heritability", b"_QTL_heterosis"),
            b"_epistasis_effect": (b"_epistasis_heritability", b"_epistasis_heterosis"),
            b"_triplet_interaction_effect": (b"_triplet_heritability",
                                             b"_three_SNP_interaction_heritability")}


def row_words(line):
    return [w for w in line.replace(b";", b" ").split()]


def permuted_loci(words, loci, step, order):
    """The row's words with its loci (step words each) in the given order."""
    cells = [words[l * step:(l + 1) * step] for l in range(loci)]
    return [w for l in order for w in cells[l]] + words[loci * step:]


def planted_loci_twice(text, rng):
    """A QTL, pair or triplet given a second time in every block of its effect table and in the
    tables that list its loci, its loci in another order; a pair made to join a locus with
    itself throughout; or a peak given again with its loci in another order or its position
    spelt otherwise ("+30.0", "30.00", "3.0e1")."""
    lines = lines_of(text)
    tables = []
    for header, rows in effect_tables(lines):
        words = lines[header].split()
        loci = 3 if b"QTL_k" in words else (2 if b"QTL_j" in words else 1)
        key = EFFECT_KEYS[loci - 1]
        tables.append((header, rows, loci, key))
    peaks = []
    for key, _, body in section_bodies(lines):
        if key.startswith(b"_all_peaks_") and len(body) > 2:
            peaks += [(j, int(key[-2:-1])) for j in body[2:]]
    if not tables and not peaks:
        return flip_byte(text, rng)
    if peaks and (not tables or rng.random() < 0.3):
        at, loci = rng.choice(peaks)
        words = row_words(lines[at])
        if loci > 1 and rng.random() < 0.5:
            order = list(range(loci))
            while order == list(range(loci)):
                rng.shuffle(order)
            words = permuted_loci(words, loci, 3, order)
        else:
            l = rng.randrange(loci)
            position = float(words[3 * l + 2])
            words[3 * l + 2] = rng.choice([b"+%.1f" % position, b"%.2f" % position,
                                           b"%.1e" % position])
        lines.insert(at + rng.choice([0, 1]), b"  ".join(words))
        return b"\n".join(lines), True
    header, rows, loci, key = rng.choice(tables)
    if not rows:
        return flip_byte(text, rng)
    r = rng.randrange(len(rows))
    # The trait block of the table.
    traits = [i for i, line in enumerate(lines) if line.startswith(b"_trait ")] + [len(lines)]
    start = max(t for t in traits if t < header)
    end = min(t for t in traits if t > header)
    same = [t for t in tables if t[3] == key and len(t[1]) == len(rows) and start < t[0] < end]
    lists = [body for k, i, body in section_bodies(lines) if k in LISTS_OF[key] and
             len(body) == len(rows) + 1 and start < i < end]
    self_pair = loci > 1 and rng.random() < 0.3
    order = list(range(loci))
    while loci > 1 and not self_pair and order == list(range(loci)):
        rng.shuffle(order)
    if self_pair:
        order = [0] * loci
    edits = []  # (index, new line or None, insert)
    for _, block_rows, _, _ in same:
        words = permuted_loci(row_words(lines[block_rows[r]]), loci, 4, order)
        edits.append((block_rows[r] if self_pair else block_rows[-1] + 1, words))
    for body in lists:
        words = permuted_loci(row_words(lines[body[1 + r]]), loci, 1, order)
        edits.append((body[1 + r] if self_pair else body[-1] + 1, words))
    for at, words in sorted(edits, reverse=True):
        if self_pair:
            lines[at] = b"  ".join(words)
        else:
            lines.insert(at, b"  ".join(words))
    return b"\n".join(lines), True


RESULT_PLANTED_5 = [planted_section_moved, planted_key_words, planted_scan_not_run,
                    planted_loci_twice]


# --- Damage of round 6: every line read as the writer writes it. A head word of a peak list or
# --- of a trait group's correlations misspelt or swapped, a section of a trait block moved
# --- before the first "_trait" line, a line that stands once given again or misspelt (the time
# --- line, a line or word of the "_General" sentence), a count written otherwise than as
# --- digits, and values that the file's own tables contradict (a superior-genotype row given
# --- twice, the heterosis of a QTL against its effects).

def correlation_heads(lines):
    return [body[0] for key, _, body in section_bodies(lines)
            if key.endswith(b"_correlation_coefficient:") and body]


def planted_peak_or_correlation_head(text, rng):
    """A word of the head of a peak list or of a trait group's correlations misspelt by a
    letter, or two of its words swapped (the label of a correlation table with a trait's name)."""
    lines = lines_of(text)
    heads = [body[0] for key, i, body in section_bodies(lines)
             if key == b"_critical_value" and lines[i - 1].startswith(b"_all_peaks_") and body]
    heads += correlation_heads(lines)
    if not heads:
        return flip_byte(text, rng)
    at = rng.choice(heads)
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w]
    pairs = [(a, b) for a in cells for b in cells if a < b and words[a] != words[b]]
    if pairs and rng.random() < 0.5:
        a, b = rng.choice(pairs)
        words[a], words[b] = words[b], words[a]
        lines[at] = b" ".join(words)
    elif not word_typo(lines, at, rng):
        return flip_byte(text, rng)
    return b"\n".join(lines), True


def word_typo(lines, at, rng, kept=()):
    """Line `at` with one of its words (but those kept) misspelt by a letter; False when none
    could be."""
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w and w not in kept]
    if not cells:
        return False
    k = rng.choice(cells)
    typo = letter_typo(words[k], rng)
    if typo is None:
        return False
    words[k] = typo
    lines[at] = b" ".join(words)
    return True


def planted_before_first_trait(text, rng):
    """A section of a trait block moved before the first "_trait" line."""
    lines = lines_of(text)
    sections = [s for block in block_sections(lines) for s in block]
    first = next((i for i, line in enumerate(lines) if line.startswith(b"_trait ")), None)
    if not sections or first is None:
        return flip_byte(text, rng)
    _, a0, a1 = rng.choice(sections)
    moved = lines[a0:a1]
    rest = lines[:a0] + lines[a1:]
    return b"\n".join(rest[:first] + moved + rest[first:]), True


def general_sentence(lines):
    """The indices of the lines of the "_General" sentence."""
    for i, line in enumerate(lines):
        if line.startswith(b"_General "):
            at = [i]
            while at[-1] + 1 < len(lines) and lines[at[-1] + 1].startswith(b" "):
                at.append(at[-1] + 1)
            return at
    return []


def planted_once_line_again(text, rng):
    """A line that a run writes once given again (the "Time used:" line, a line of the
    "_General" sentence), or a word of the sentence misspelt by a letter."""
    lines = lines_of(text)
    sentence = general_sentence(lines)
    times = [i for i, line in enumerate(lines) if line.startswith(b"Time used: ")]
    choices = ([("time", t) for t in times] + [("line", i) for i in sentence] +
               [("word", i) for i in sentence])
    if not choices:
        return flip_byte(text, rng)
    kind, at = rng.choice(choices)
    if kind == "time":
        lines.insert(at + rng.choice([0, 1]), lines[at])
    elif kind == "line":
        lines.insert(at + 1, lines[at])
    elif not word_typo(lines, at, rng, kept=(b"_General",)):
        return flip_byte(text, rng)
    return b"\n".join(lines), True


COUNT_LINES = (b"Permutation times", b"Gibbs Sampling Size")


def planted_count_spelt_otherwise(text, rng):
    """A count of the configuration section or a trait number written otherwise than as digits
    alone: "3.00", "3.0", "+3", "03"."""
    lines = lines_of(text)
    spots = [(i, len(label)) for i, line in enumerate(lines) for label in COUNT_LINES
             if line.startswith(label)]
    spots += [(i, len(b"_trait")) for i, line in enumerate(lines) if line.startswith(b"_trait ")]
    if not spots:
        return flip_byte(text, rng)
    at, start = rng.choice(spots)
    words = lines[at][start:].split()
    if not words or not words[0].isdigit():
        return flip_byte(text, rng)
    count = words[0]
    spelt = rng.choice([count + b".00", count + b".0", b"+" + count, b"0" + count])
    lines[at] = lines[at][:start] + lines[at][start:].replace(count, spelt, 1)
    return b"\n".join(lines), True


TIE_CODES = (b"QQ/qq", b"Qq/qq", b"QQ/Qq", b"ALL")


def effect_columns(header_words, row_words_):
    """The effects of an effect row by the label of their column: a label followed by "SE"."""
    effects = {}
    for c in range(4, min(len(header_words) - 1, len(row_words_))):
        if header_words[c + 1] == b"SE" and header_words[c] not in (b"SE", b"P-Value"):
            try:
                effects[header_words[c]] = row_words_[c]
            except IndexError:
                pass
    return effects


def decimals(cell):
    return len(cell) - cell.index(b".") - 1 if b"." in cell and b"e" not in cell.lower() else 0


def heterosis_values(a, d):
    """The values of HMP(q) and HBP(q) that a run may write for effects a and d (an effect not
    significant counting as 0), each with the rounding of its terms."""
    values = []
    for av in (a, (0.0, 0.0)):
        for dv in (d, (0.0, 0.0)):
            values.append(("mid", dv[0], dv[1]))
            values.append(("better", dv[0] - abs(av[0]), dv[1] + av[1]))
    return values


def planted_tied_values(text, rng):
    """A row of "_superior_genotype" whose classes are no tie code given twice, where the effect
    tables hold one locus in its interval; the HMP(q) and HBP(q) of a QTL swapped or moved off
    the values its effects give; the Hr(qq) of a pair given the sign of its AA effect; or the
    mid-parent or better-parent heterosis of the trait moved off its sums."""
    lines = lines_of(text)
    bodies = section_bodies(lines)
    traits = [i for i, line in enumerate(lines) if line.startswith(b"_trait ")] + [len(lines)]
    choices = []
    for key, i, body in bodies:
        start = max([t for t in traits if t < i], default=0)
        end = min(t for t in traits if t > i)
        block = [(k, j, b) for k, j, b in bodies if start < j < end]
        if key == b"_superior_genotype" and len(body) > 1:
            positions = {}
            for k, _, b in block:
                if k not in EFFECT_KEYS or not b:
                    continue
                loci = EFFECT_KEYS.index(k) + 1
                for r in b[1:]:
                    words = row_words(lines[r])
                    if words[:1] == row_words(lines[b[0]])[:1]:
                        break
                    for l in range(loci):
                        if 4 * l + 2 < len(words):
                            label = words[4 * l]
                            if b"-" not in label:
                                label = b"1-" + label
                            positions.setdefault(label, set()).add(words[4 * l + 2])
            for r in body[1:]:
                words = lines[r].split()
                if len(words) > 1 and any(w not in TIE_CODES for w in words[1:]) and \
                        len(positions.get(words[0], ())) == 1:
                    choices.append(("superior", r, None))
        if key == b"_QTL_heterosis" and len(body) > 1:
            effects = [b for k, _, b in block if k == b"_QTL_effect" and b]
            if not effects:
                continue
            header = row_words(lines[effects[0][0]])
            rows = {}
            for r in effects[0][1:]:
                words = row_words(lines[r])
                if words[:1] == header[:1]:
                    break
                label = words[0] if b"-" in words[0] else b"1-" + words[0]
                rows[label] = effect_columns(header, words)
            head = lines[body[0]].split()
            if head[1:2] != [b"HMP(q)"] or b"HBP(q)" not in head:
                continue
            for r in body[1:]:
                words = lines[r].split()
                found = rows.get(words[0])
                if found and b"A" in found and b"D" in found and len(words) == len(head):
                    choices.append(("heterosis", r, (head.index(b"HBP(q)"), found)))
        keys = {k for k, _, _ in block}
        if key == b"_heterosis" and len(body) == 3 and \
                (b"_QTL_effect" in keys) == (b"_QTL_heterosis" in keys) and \
                (b"_epistasis_effect" in keys) == (b"_epistasis_heterosis" in keys):
            choices += [("trait", r, None) for r in body[1:]]
        if key == b"_epistasis_heterosis" and b"_epistasis_effect" in keys:
            for r in body[1:]:
                words = lines[r].split()
                if len(words) > 2 and abs(float(words[2])) > 3 * 0.5 * 10 ** -decimals(words[2]):
                    choices.append(("pair", r, None))
    if not choices:
        return flip_byte(text, rng)
    kind, at, extra = rng.choice(choices)
    if kind in ("trait", "pair"):
        # The heterosis of the trait moved well off its sums, or that of a pair given the sign of
        # its AA effect.
        words = lines[at].split(b" ")
        cells = [k for k, w in enumerate(words) if w and NUMBER.fullmatch(w)]
        if not cells:
            return flip_byte(text, rng)
        k = cells[0] if kind == "pair" else rng.choice(cells)
        value = float(words[k])
        if kind == "pair":
            words[k] = b"%.*f" % (decimals(words[k]), -value)
        else:
            shift = rng.choice([0.05, 0.2, 1.0]) * (1.0 + abs(value))
            words[k] = b"%.*f" % (decimals(words[k]), value + rng.choice([1, -1]) * shift)
        lines[at] = b" ".join(words)
        return b"\n".join(lines), True
    if kind == "superior":
        lines.insert(at + rng.choice([0, 1]), lines[at])
        return b"\n".join(lines), True
    better_at, found = extra
    words = lines[at].split()
    a = (float(found[b"A"]), 0.5 * 10 ** -decimals(found[b"A"]))
    d = (float(found[b"D"]), 0.5 * 10 ** -decimals(found[b"D"]))
    hmp, hbp = words[1], words[better_at]
    if rng.random() < 0.5:
        hmp, hbp = hbp, hmp
    else:
        shift = rng.choice([1, -1]) * rng.choice([0.05, 0.2, 1.0]) * (1.0 + abs(float(hmp)))
        if rng.random() < 0.5:
            hmp = b"%.*f" % (decimals(hmp), float(hmp) + shift)
        else:
            hbp = b"%.*f" % (decimals(hbp), float(hbp) + shift)
    written = {"mid": hmp, "better": hbp}
    # Planted only where a value no longer agrees with any reading of the effects.
    off = False
    for which, cell in written.items():
        value, rounding = float(cell), 0.5 * 10 ** -decimals(cell)
        off = off or all(abs(value - v) > rounding + r + 1e-9 * (1 + abs(v))
                         for kind_, v, r in heterosis_values(a, d) if kind_ == which)
    if not off:
        return flip_byte(text, rng)
    words[1], words[better_at] = hmp, hbp
    lines[at] = b"          ".join(words)
    return b"\n".join(lines), True


RESULT_PLANTED_6 = [planted_peak_or_correlation_head, planted_before_first_trait,
                    planted_once_line_again, planted_count_spelt_otherwise, planted_tied_values]


def map_positions(map_path):
    """The positions (cM) of the markers of every chromosome of an own map, the distance before
    the first marker included."""
    with open(map_path, "rb") as source:
        lines = lines_of(source.read())
    chromosomes = []
    for i in own_distance_lines(lines):
        cells = lines[i].split(b"\t")[1:]
        for c, cell in enumerate(cells):
            if not cell.strip():
                continue
            while len(chromosomes) <= c:
                chromosomes.append([])
            previous = chromosomes[c][-1] if chromosomes[c] else 0.0
            chromosomes[c].append(previous + float(cell))
    return chromosomes


def planted_moved_in_chromosome(map_path):
    """For `plot` with the map of the result's run: the position of an effect row (and its
    range with it) moved into another interval of its chromosome, its label and markers kept."""
    chromosomes = map_positions(map_path)

    def planted_moved_in_interval(text, rng):
        lines = lines_of(text)
        spots = []
        for _, rows in effect_tables(lines):
            for j in rows:
                words = lines[j].split()
                spots += [(j, k) for k in range(0, len(words) - 3, 4)
                          if re.fullmatch(rb"\d+-\d+", words[k])]
        if not spots:
            return flip_byte(text, rng)
        at, k = rng.choice(spots)
        words = lines[at].split()
        chromosome, interval = (int(x) for x in words[k].split(b"-"))
        if chromosome > len(chromosomes) or interval + 1 > len(chromosomes[chromosome - 1]):
            return flip_byte(text, rng)
        marks = chromosomes[chromosome - 1]
        others = [i for i in range(1, len(marks)) if i != interval and marks[i] - marks[i - 1] > 0.5]
        if not others:
            return flip_byte(text, rng)
        other = rng.choice(others)
        new = round(rng.uniform(marks[other - 1] + 0.2, marks[other] - 0.2), 1)
        low, high = (float(x) for x in words[k + 3].split(b"-"))
        shift = new - float(words[k + 2])
        words[k + 2] = b"%.1f" % new
        words[k + 3] = b"%.1f-%.1f" % (max(low + shift, 0.0), min(high + shift, marks[-1]))
        lines[at] = b"  ".join(words)
        return b"\n".join(lines), True

    return planted_moved_in_interval

RESULT_PLANTED_3 = [planted_section_key_typo, planted_snp_triplet_row,
                    planted_further_block_relabel, planted_prediction_rows,
                    planted_configuration_line, planted_out_of_domain]

RESULT_PLANTED = [planted_result_cut, planted_result_non_finite, planted_effect_row_lost_or_twice,
                  planted_effect_empty_line, planted_plot_line_twice, planted_plot_key_lost,
                  planted_interaction_row_moved, planted_effect_cell_meaning,
                  planted_table_value, planted_result_twice] + RESULT_PLANTED_3 + \
    RESULT_PLANTED_4 + RESULT_PLANTED_5 + RESULT_PLANTED_6


def plot_command(map_path, data_path):
    """`plot` of the mutated result with the map and data files, one graph after another."""
    return lambda mutated, scratch, index: [
        "plot", mutated, "--map", map_path, "--data", data_path, "--graph",
        PLOT_GRAPHS[index % len(PLOT_GRAPHS)], "--out", os.path.join(scratch, "p.bmp")]


# Results whose tables the readers of `report` check beyond those of the result of the plot
# readers: an F2 with epistasis (heterosis, genotypic values, superior genotypes; examples/
# f2_epi) and a trait group with environments and individual values (correlations).
REPORT_RESULTS = [
    ("result_report_f2_epi", os.path.join(ROOT, "tests", "data", "results", "f2_epi_whole.crv")),
    ("result_report_group", os.path.join(ROOT, "tests", "example_results",
                                         "f2_traitgroup_epi_env.indiv.own.crv")),
    # The triplet table of the SNP models without its key line, individual values.
    ("result_report_snp_triplet", os.path.join(ROOT, "tests", "example_results",
                                               "dh_snp_triplet.indiv.own.crv")),
    # Effect tables in two blocks (general effects, then environment interactions).
    ("result_report_multiway_env", os.path.join(ROOT, "tests", "example_results",
                                                "multiway4_dom_env.own.crv")),
    # The peak lists of the one-, two- and three-dimensional scans.
    ("result_report_all_peaks", os.path.join(ROOT, "tests", "example_results",
                                             "bc1_triplet.allpeaks.crv")),
]


def report_command(mutated, scratch, index):
    return ["report", mutated, "--out", os.path.join(scratch, "r.pre")]


def result_readers(result_file, result_map, result_data):
    """The readers of a result file: `report` (of this result and of those of REPORT_RESULTS),
    `plot` with the map and data of the result's run, `plot` with those of another run (the
    example dh_triplet: four chromosomes of nine markers C1M1 ...), for which the planted inputs
    are the result with generic mutations, and `plot` with the map of the result's run with
    other distances (planted likewise). (The maps of the examples bc1, bc1_epi and f2 are alike
    in their names and marker counts: a result of one fits the others.)"""
    return [
        Reader("result_report", result_file, ".crv", report_command,
               [planted_plot_number] + RESULT_PLANTED, kind="report"),
    ] + [
        Reader(name, source, ".crv", report_command, [planted_plot_number] + RESULT_PLANTED,
               kind="report")
        for name, source in REPORT_RESULTS
    ] + [
        Reader("result_plot", result_file, ".crv", plot_command(result_map, result_data),
               [planted_plot_number] + RESULT_PLANTED + [
                   planted_result_foreign_names, planted_drawn_elsewhere,
                   planted_moved_in_chromosome(result_map)],
               kind="plot"),
        Reader("result_plot_foreign_map", result_file, ".crv",
               plot_command(example("dh_triplet.map"), example("dh_triplet.txt")),
               [planted_foreign_map],
               kind="plot"),
        Reader("result_plot_other_distances", result_file, ".crv",
               plot_command(other_distances_map(result_map), result_data),
               [planted_foreign_map],
               kind="plot"),
    ]


def other_distances_map(map_path):
    """The map of the result's run with every distance after a chromosome's first marker
    halved, written to a temporary folder removed at exit: the same names and counts, so only
    the test positions of the result tell the maps apart."""
    with open(map_path, "rb") as source:
        lines = lines_of(source.read())
    rows = own_distance_lines(lines)
    for i in rows[1:]:
        cells = lines[i].split(b"\t")
        lines[i] = b"\t".join([cells[0]] + [b"%g" % (float(c) / 2) if c.strip() else c
                                            for c in cells[1:]])
    folder = tempfile.mkdtemp(prefix="coravel_fuzz_map_")
    atexit.register(shutil.rmtree, folder, True)
    path = os.path.join(folder, "other_distances.map")
    with open(path, "wb") as out:
        out.write(b"\n".join(lines))
    return path


def marker_rows(lines, begin, end):
    """The indices of the lines between the begin and end keywords (case aside)."""
    inside, rows = False, []
    for i, line in enumerate(lines):
        word = line.strip().upper()
        if word.startswith(begin):
            inside = True
            continue
        if word.startswith(end):
            break
        if inside and line.strip():
            rows.append(i)
    return rows


def planted_backcross_own(text, rng):
    """The other parent's homozygote "B" in one genotype of a BC1 population of the own format:
    read as missing with a warning."""
    lines = lines_of(text)
    rows = marker_rows(lines, b"*MARKERBEGIN*", b"*MARKEREND*")[1:]  # the title row aside
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    words = lines[at].split(b"\t")
    spots = [k for k, w in enumerate(words) if k > 0 and w in (b"A", b"H")]
    if not spots:
        return flip_byte(text, rng)
    words[rng.choice(spots)] = b"B"
    lines[at] = b"\t".join(words)
    return b"\n".join(lines), WARNED


def planted_backcross_cart(text, rng):
    """The code "0" (the P2 homozygote) in one genotype of a QTL Cartographer B1 cross: read as
    missing with a warning."""
    lines = lines_of(text)
    rows = [i for i in marker_rows(lines, b"-S", b"-E")
            if len(lines[i].split()) > 2 and all(w in (b"1", b"2") or w.lstrip(b"-").isdigit()
                                                  for w in lines[i].split())]
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    words = lines[at].split(b" ")
    spots = [k for k, w in enumerate(words) if w in (b"1", b"2")]
    if not spots:
        return flip_byte(text, rng)
    words[rng.choice(spots)] = b"0"
    lines[at] = b" ".join(words)
    return b"\n".join(lines), WARNED


def planted_backcross_mapmaker(text, rng):
    """The code "B" (the P2 homozygote) in one genotype of a MapMaker/QTL backcross: read as
    missing with a warning."""
    lines = lines_of(text)
    rows = [i for i, line in enumerate(lines) if line.startswith(b"*") and b" " in line]
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    name, _, codes = lines[at].partition(b" ")
    spots = [k for k, c in enumerate(codes) if c in b"AH"]
    if not spots:
        return flip_byte(text, rng)
    k = rng.choice(spots)
    lines[at] = name + b" " + codes[:k] + b"B" + codes[k + 1:]
    return b"\n".join(lines), WARNED


def relabel(text, rng, rows, split, codes, other):
    """A whole population relabelled as a backcross: in the genotype rows (rows of the lines),
    each genotype with one of the backcross's own codes becomes the other parent's homozygote
    with chance one third, as an F2 file labelled as a backcross has it on every marker.
    split: a line to its cells (bytes joined back without separators) and the first cell that
    holds genotypes. Refused."""
    lines = lines_of(text)
    if not rows:
        return flip_byte(text, rng)
    for i in rows:
        cells, first = split(lines[i])
        lines[i] = b"".join(cell if k < first or cell not in codes or rng.random() >= 1 / 3
                            else other for k, cell in enumerate(cells))
    return b"\n".join(lines), True


def planted_relabelled_own(text, rng):
    lines = lines_of(text)
    rows = marker_rows(lines, b"*MARKERBEGIN*", b"*MARKEREND*")[1:]
    return relabel(text, rng, rows, lambda line: (re.split(rb"(\t)", line), 1), (b"A", b"H"),
                   b"B")


def planted_relabelled_cart(text, rng):
    lines = lines_of(text)
    rows = [i for i in marker_rows(lines, b"-S", b"-E") if len(lines[i].split()) > 2]
    return relabel(text, rng, rows, lambda line: (re.split(rb"( +)", line), 0), (b"1", b"2"),
                   b"0")


def planted_relabelled_mapmaker(text, rng):
    lines = lines_of(text)
    rows = [i for i, line in enumerate(lines) if line.startswith(b"*C") and b" " in line]

    def split(line):
        name, _, codes = line.partition(b" ")
        return [name, b" "] + [bytes([c]) for c in codes], 2
    return relabel(text, rng, rows, split, (b"A", b"H"), b"B")


# --- Mutations of known meaning: each returns the new bytes and its verdict, refused (True) or
# --- read with a warning (WARNED); read without either, the file would mean something else.

def planted_repeated_individual(text, rng):
    """The marker record of one individual renamed as another's (own data, one record per
    individual): the trait records of the name could belong to either."""
    lines = lines_of(text)
    rows = marker_rows(lines, b"*MARKERBEGIN*", b"*MARKEREND*")[1:]  # the title row aside
    if len(rows) < 2:
        return flip_byte(text, rng)
    a, b = rng.sample(rows, 2)
    name = lines[a].split(b"\t")[0]
    words = lines[b].split(b"\t")
    words[0] = rng.choice([name, name.lower()])
    lines[b] = b"\t".join(words)
    return b"\n".join(lines), True


def distance_rows(lines):
    """The indices of the "-l" rows of a QTL Cartographer distance table."""
    return [i for i, line in enumerate(lines) if line.startswith(b"-l ")]


def planted_distance_row_lost(text, rng):
    """One row of the distance table deleted (not the closing one, which may be left out)."""
    lines = lines_of(text)
    rows = distance_rows(lines)[:-1]
    if not rows:
        return flip_byte(text, rng)
    del lines[rng.choice(rows)]
    return b"\n".join(lines), True


def planted_distance_rows_swapped(text, rng):
    """Two neighbouring rows of the distance table swapped, each with its row number."""
    lines = lines_of(text)
    rows = distance_rows(lines)
    if len(rows) < 2:
        return flip_byte(text, rng)
    k = rng.randrange(len(rows) - 1)
    a, b = rows[k], rows[k + 1]
    lines[a], lines[b] = lines[b], lines[a]
    return b"\n".join(lines), True


def planted_option_twice(text, rng, options):
    """A QTL Cartographer option line given a second time with its value: read, with a
    warning (the later line is read, as before)."""
    lines = lines_of(text)
    heads = [i for i, line in enumerate(lines)
             if line.split() and line.split()[0].lower() in options]
    if not heads:
        return flip_byte(text, rng)
    at = rng.choice(heads)
    lines.insert(at + 1, lines[at])
    return b"\n".join(lines), WARNED


def planted_cross_twice(text, rng):
    """A second "-cross" line with another cross type (refused: the first chose the
    population)."""
    lines = lines_of(text)
    heads = [i for i, line in enumerate(lines) if line.lower().startswith(b"-cross")]
    if not heads:
        return flip_byte(text, rng)
    at = heads[0]
    first = lines[at].split()[1].upper() if len(lines[at].split()) > 1 else b""
    other = rng.choice([c for c in (b"B1", b"B2", b"SF2", b"RI1", b"RI0", b"SF3")
                        if c != first])
    lines.insert(rng.choice([at, at + 1]), b"-cross    " + other + b"   is the type of cross")
    return b"\n".join(lines), True


def planted_data_type_typo(text, rng):
    """The second word of a MapMaker/QTL "data type" line misspelt or contradicting the first."""
    lines = lines_of(text)
    for i, line in enumerate(lines):
        words = line.split()
        if len(words) >= 3 and words[0].lower() == b"data" and words[1].lower() == b"type":
            first = words[2]
            second = rng.choice([b"backcros", b"back-cross", b"intercros", b"intercross",
                                 b"self", b"sib", b"bc", b"x"])
            if first.lower() == b"f2" and second in (b"intercross",):
                second = b"intercros"
            lines[i] = b"data type " + first + b" " + second
            return b"\n".join(lines), True
    return flip_byte(text, rng)


def own_distance_lines(lines):
    """The indices of the distance lines of an own map (the title line aside)."""
    rows = marker_rows(lines, b"*MAPBEGIN*", b"*MAPEND*")
    return rows[1:]


def planted_own_distance_lines(text, rng):
    """Two neighbouring distance lines of an own map swapped, each with its marker index, or one
    line lost (refused: the distances would belong to other markers)."""
    lines = lines_of(text)
    rows = own_distance_lines(lines)
    if len(rows) < 3:
        return flip_byte(text, rng)
    k = rng.randrange(1, len(rows) - 1)
    if rng.random() < 0.5:
        lines[rows[k]], lines[rows[k + 1]] = lines[rows[k + 1]], lines[rows[k]]
    else:
        del lines[rows[k]]
    return b"\n".join(lines), True


def planted_keyword_typo(text, rng, keywords, added):
    """An optional header keyword of keywords misspelt (a letter doubled, two swapped, an "s"
    added), or a line of added (misspelt optional keywords) inserted: passed over with a warning
    that names it."""
    lines = lines_of(text)
    heads = [i for i, line in enumerate(lines)
             if line.split() and line.split()[0].decode("latin-1").upper()
             in [k.upper() for k in keywords]]
    if heads and rng.random() < 0.5:
        at = rng.choice(heads)
        word = lines[at].split()[0]
        k = rng.randrange(2, len(word) - 1)
        typo = rng.choice([word[:k] + word[k + 1:k + 2] + word[k:k + 1] + word[k + 2:],
                           word[:k] + word[k:k + 1] + word[k:], word + b"s"])
        if typo.upper() == word.upper():
            typo = word + b"s"
        lines[at] = typo + lines[at][len(word):]
    else:
        lines.insert(rng.randrange(1, 4), rng.choice(added))
    return b"\n".join(lines), WARNED


def planted_own_map_keyword_typo(text, rng):
    return planted_keyword_typo(text, rng, ["_MapFunction", "_DistanceUnit"],
                                [b"_MapFunctoin\tK", b"_DistanceUnits\tM", b"_MapFuncton K"])


def planted_own_data_keyword_typo(text, rng):
    return planted_keyword_typo(text, rng, ["_HeterosisQTL", "_PaternalEffects"],
                                [b"_HeterosisQLT\tyes", b"_PaternalEffect\tyes",
                                 b"_MaternalEfects yes"])


def planted_population_words(text, rng):
    """Words after the population name that switch nothing ("3D T", "T3D", "3D", "x"):
    refused."""
    lines = lines_of(text)
    for i, line in enumerate(lines):
        words = line.split()
        if len(words) >= 2 and words[0].upper() == b"_POPULATION":
            lines[i] = b"_Population\t" + words[1] + b" " + rng.choice(
                [b"3D T", b"T3D", b"3D", b"x", b"t 3d x", b"T T"])
            return b"\n".join(lines), True
    return flip_byte(text, rng)


def planted_cross_entry_lost(text, rng):
    """One genotype entry of a QTL Cartographer record lost: every later record shifts."""
    lines = lines_of(text)
    rows = [i for i in marker_rows(lines, b"-S", b"-E") if len(lines[i].split()) > 2]
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    words = lines[at].split(b" ")
    cells = [k for k, w in enumerate(words) if w]
    del words[rng.choice(cells)]
    lines[at] = b" ".join(words)
    return b"\n".join(lines), True


def planted_trait_record_damage(text, rng):
    """A trait record of the linkage marker data repeated, lost, or with a value that is no
    number ("1..2", "inf", "nan", "abc"): refused by `group` as by the run on its output."""
    lines = lines_of(text)
    rows = marker_rows(lines, b"*TRAITBEGIN*", b"*TRAITEND*")[1:]  # the title record aside
    if not rows:
        return flip_byte(text, rng)
    at = rng.choice(rows)
    kind = rng.randrange(3)
    if kind == 0:
        lines.insert(at, lines[at])
    elif kind == 1:
        del lines[at]
    else:
        words = lines[at].split(b"\t")
        words[1] = rng.choice([b"1..2", b"inf", b"nan", b"abc", b"-inf", b"1e400"])
        lines[at] = b"\t".join(words)
    return b"\n".join(lines), True


GENERIC = [flip_byte, flip_byte, delete_line, duplicate_line, swap_lines, truncate,
           replace_number, replace_number, insert_token, long_line, crlf]


# The share of the inputs with a planted fault (--planted-share).
PLANTED_SHARE = [0.25]


def mutate(text, rng, planted_kinds):
    """One to three generic mutations, or (one time in four, or as --planted-share says) one
    planted fault."""
    if planted_kinds and rng.random() < PLANTED_SHARE[0]:
        kind = rng.choice(planted_kinds)
        text, planted = kind(text, rng)
        # A planted fault is named by its kind, for the figures per kind.
        if planted is True:
            planted = getattr(kind, "__name__", True)
        return text, planted
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        text, _ = rng.choice(GENERIC)(text, rng)
    return text, False


# --- Readers: the file mutated and the command that reads it.

class Reader:
    def __init__(self, name, source, suffix, command, planted, kind="run"):
        self.name = name
        self.source = source      # the example file that is mutated
        self.suffix = suffix
        self.command = command    # function (mutated path, scratch folder, index) -> argv after
                                  # coravel
        self.planted = planted
        self.kind = kind


# The graphs the plot reader draws in turn: those the example result of the plot reader has.
PLOT_GRAPHS = ["qtl", "mi", "mii2d", "epi2d", "strip", "effects", "epieffects", "geneticmap",
               "effects3d", "links", "linksfull", "mii3d", "epi3d"]


def example(name):
    return os.path.join(EXAMPLES, name)


def readers(result_file, result_map, result_data):
    def run(map_path, data_path, fmt):
        return lambda mutated, scratch, index: [
            "run", "--map", mutated if map_path is None else map_path,
            "--data", mutated if data_path is None else data_path, "--format", fmt,
            "--result", os.path.join(scratch, "r.crv"), "--permutations", "20", "--threads", "1"]

    own_planted = [planted_non_ascii, planted_keyword_twice, planted_count_junk]
    own_data_planted = own_planted + [planted_code_clash, planted_population_words,
                                      planted_own_data_keyword_typo]
    return [
        Reader("own_map", example("bc1.map"), ".map", run(None, example("bc1.txt"), "own"),
               own_planted + [planted_own_distance_lines, planted_own_map_keyword_typo]),
        Reader("own_data", example("bc1.txt"), ".txt", run(example("bc1.map"), None, "own"),
               own_data_planted + [planted_backcross_own, planted_relabelled_own,
                                   planted_repeated_individual]),
        Reader("multiway_data", example("multiway4.txt"), ".txt",
               run(example("multiway4.map"), None, "own"),
               own_data_planted + [planted_repeated_individual]),
        Reader("traitgroup_data", example("f2_traitgroup.txt"), ".txt",
               run(example("f2_traitgroup.map"), None, "own"),
               own_data_planted + [planted_repeated_individual]),
        Reader("qtlcart_map", example("bc1_qtlcart.map"), ".map",
               run(None, example("bc1.cro"), "qtlcart"),
               [planted_non_ascii, planted_distance_row_lost, planted_distance_rows_swapped,
                lambda text, rng: planted_option_twice(text, rng, (b"-f", b"-u", b"-c", b"-i"))]),
        Reader("qtlcart_cross", example("bc1.cro"), ".cro",
               run(example("bc1_qtlcart.map"), None, "qtlcart"),
               [planted_non_ascii, planted_backcross_cart, planted_relabelled_cart,
                planted_cross_twice, planted_cross_entry_lost,
                lambda text, rng: planted_option_twice(
                    text, rng, (b"-n", b"-p", b"-cross", b"-traits"))]),
        Reader("mapmaker_map", example("bc1_mapmaker.map"), ".map",
               run(None, example("bc1.raw"), "mapmaker"), [planted_non_ascii]),
        Reader("mapmaker_raw", example("bc1.raw"), ".raw",
               run(example("bc1_mapmaker.map"), None, "mapmaker"),
               [planted_non_ascii, planted_backcross_mapmaker, planted_relabelled_mapmaker,
                planted_data_type_typo]),
        Reader("linkage_data", example("f2_group_linkage.txt"), ".txt",
               lambda mutated, scratch, index: [
                   "group", "--data", mutated, "--map-out", os.path.join(scratch, "g.map"),
                   "--data-out", os.path.join(scratch, "g.txt"), "--threads", "1"],
               [planted_non_ascii, planted_code_clash,
                lambda text, rng: planted_keyword_twice(text, rng, LINKAGE_KEYWORDS),
                lambda text, rng: planted_count_junk(text, rng, ["_Genotypes", "_TotalMarker"]),
                planted_trait_record_damage],
               kind="group"),
    ] + result_readers(result_file, result_map, result_data)


# The options of the sanitizer test runs (scripts/test.sh), with exit codes that tell a
# sanitizer's verdict from the program's own.
SANITIZER_OPTIONS = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0:exitcode=86",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:exitcode=87",
    "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0:exitcode=88" % os.path.join(
        ROOT, "scripts", "lsan.supp"),
}

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
                   "UndefinedBehaviorSanitizer", "AddressSanitizer:DEADLYSIGNAL",
                   "Tracer caught signal")


def run_one(coravel, reader, text, planted, timeout, keep_dir, index):
    with tempfile.TemporaryDirectory(prefix="coravel_fuzz_") as scratch:
        mutated = os.path.join(scratch, "input" + reader.suffix)
        with open(mutated, "wb") as out:
            out.write(text)
        argv = [coravel] + reader.command(mutated, scratch, index)
        env = dict(os.environ)
        env.update(SANITIZER_OPTIONS)
        proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, env=env, start_new_session=True)
        deadline = time.monotonic() + timeout
        stdout = b""
        stderr = b""
        staged = False
        streams = [proc.stdout, proc.stderr]
        while streams:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select(streams, [], [], left)
            for stream in ready:
                chunk = os.read(stream.fileno(), 65536)
                if not chunk:
                    streams.remove(stream)
                    continue
                if stream is proc.stdout:
                    stdout += chunk
                    # The first analysis stage: the input was read.
                    if reader.kind == "run" and b"......" in stdout:
                        staged = True
                else:
                    stderr += chunk
            if staged:
                break
        if staged:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            outcome = "warned" if WARNING_MARK.encode() in stderr else "accepted"
        else:
            try:
                status = proc.wait(timeout=max(0.0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
                status = None
            err = stderr.decode("utf-8", "replace")
            if status is None:
                outcome = "timeout"
            elif any(mark in err for mark in SANITIZER_MARKS) or status in (86, 87, 88):
                outcome = "sanitizer"
            elif status < 0:
                outcome = "crash"
            elif status == 0:
                outcome = "warned" if WARNING_MARK in err else "accepted"
            elif status == 1:
                outcome = "refused" if mutated in err else "unnamed"
            else:
                outcome = "other"
        bad = outcome in ("crash", "sanitizer", "timeout", "unnamed") or planted_missed(
            planted, outcome)
        if bad and keep_dir:
            base = os.path.join(keep_dir, "%s_%06d_%s%s" % (reader.name, index, outcome,
                                                            "_planted" if planted else ""))
            with open(base + reader.suffix, "wb") as out:
                out.write(text)
            with open(base + ".stderr", "wb") as out:
                out.write(stderr[-20000:])
        return outcome


# --- The in-process driver (bench/fuzz_readers_driver.cpp): many inputs per process.

# Limits of one driver process: a single allocation above 1 GiB or a resident size above
# 4 GiB is reported by AddressSanitizer as an error (a reader that sizes a table from a count
# it has not checked), instead of swapping the machine.
DRIVER_MEMORY_OPTIONS = ":max_allocation_size_mb=1024:hard_rss_limit_mb=4096"


class DriverGone(Exception):
    """The driver process died or stopped answering within the time limit."""

    def __init__(self, outcome, detail):
        super().__init__(outcome)
        self.outcome = outcome
        self.detail = detail


class Driver:
    """One driver process on the sanitizer build and the tail of its standard error."""

    def __init__(self, path, scratch):
        env = dict(os.environ)
        env.update(SANITIZER_OPTIONS)
        env["ASAN_OPTIONS"] += DRIVER_MEMORY_OPTIONS
        self.proc = subprocess.Popen([path, "--serve", scratch], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                     start_new_session=True)
        self.buffer = b""
        self.stderr = bytearray()
        self.lock = threading.Lock()
        self.drain = threading.Thread(target=self._drain_stderr, daemon=True)
        self.drain.start()

    def _drain_stderr(self):
        fd = self.proc.stderr.fileno()
        while True:
            chunk = os.read(fd, 65536)
            if not chunk:
                return
            with self.lock:
                self.stderr += chunk
                del self.stderr[:-200000]

    def error_text(self):
        self.drain.join(timeout=10)
        with self.lock:
            return bytes(self.stderr)

    def _read_exactly(self, count, deadline):
        fd = self.proc.stdout.fileno()
        while len(self.buffer) < count:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DriverGone("timeout", b"")
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                continue
            chunk = os.read(fd, 65536)
            if not chunk:
                self._died()
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _read_line(self, deadline):
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DriverGone("timeout", b"")
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                continue
            chunk = os.read(fd, 65536)
            if not chunk:
                self._died()
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line

    def _died(self):
        status = self.proc.wait()
        err = self.error_text()
        text = err.decode("utf-8", "replace")
        if any(mark in text for mark in SANITIZER_MARKS) or status in (86, 87, 88):
            raise DriverGone("sanitizer", err)
        raise DriverGone("crash", err + b"\nexit status %d\n" % status)

    def ask(self, index, suffix, argv, text, timeout):
        """The outcome and message of one input; raises DriverGone."""
        header = "\t".join([str(index), suffix, str(len(text))] + argv) + "\n"
        try:
            self.proc.stdin.write(header.encode() + text)
            self.proc.stdin.flush()
        except BrokenPipeError:
            self._died()
        deadline = time.monotonic() + timeout
        fields = self._read_line(deadline).decode().split("\t")
        message = self._read_exactly(int(fields[2]), deadline)
        return fields[1], message

    def kill(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()

    def close(self, timeout):
        """Ends the driver; the exit status and standard error of its end (the leak check)."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            status = None
        return status, self.error_text()


def save_input(keep_dir, reader, index, outcome, planted, text, detail):
    if not keep_dir:
        return
    base = os.path.join(keep_dir, "%s_%06d_%s%s" % (reader.name, index, outcome,
                                                    "_planted" if planted else ""))
    with open(base + reader.suffix, "wb") as out:
        out.write(text)
    with open(base + ".stderr", "wb") as out:
        out.write(detail[-20000:])


def run_reader_in_driver(args, reader, original):
    """Runs the inputs of one reader through args.jobs driver processes. Returns the counts of
    the outcomes, the planted faults accepted, and whether the run was stopped by a crash or a
    sanitizer report."""
    rng = random.Random("%d-%s" % (args.seed, reader.name))
    counts = collections.Counter()
    planted_counts = collections.Counter()
    lock = threading.Lock()
    state = {"index": 0, "stop": False, "exits": 0}
    started = time.monotonic()
    scratch_root = tempfile.mkdtemp(prefix="coravel_fuzz_")

    def next_input():
        with lock:
            expired = args.seconds and time.monotonic() - started > args.seconds
            if state["stop"] or expired or state["index"] >= args.count:
                return None
            index = state["index"]
            state["index"] += 1
            text, planted = mutate(original, rng, reader.planted)
            return index, text, planted

    def record(outcome, planted):
        with lock:
            counts[outcome] += 1
            if planted:
                planted_counts[outcome] += 1
                if isinstance(planted, str) and planted != WARNED:
                    planted_counts[(planted, "refused" if outcome == "refused" else
                                    "meaning" if outcome == "accepted" else "other")] += 1
            if planted_missed(planted, outcome):
                planted_counts["missed"] += 1
            if planted and outcome == "accepted":
                planted_counts["meaning"] += 1

    def work(slot):
        scratch = os.path.join(scratch_root, "w%d" % slot)
        driver = Driver(args.driver, scratch)
        try:
            while True:
                item = next_input()
                if item is None:
                    break
                index, text, planted = item
                argv = reader.command("@INPUT@", "@SCRATCH@", index)
                try:
                    outcome, message = driver.ask(index, reader.suffix, argv, text, args.timeout)
                except DriverGone as gone:
                    if gone.outcome == "timeout":
                        driver.kill()
                        detail = driver.error_text()
                    else:
                        detail = gone.detail
                    record(gone.outcome, planted)
                    save_input(args.keep, reader, index, gone.outcome, planted, text, detail)
                    print("  %s input %d: %s (saved in %s)" % (reader.name, index, gone.outcome,
                                                              args.keep or "nowhere"), flush=True)
                    if gone.outcome != "timeout":
                        with lock:
                            state["stop"] = True
                        return
                    driver = Driver(args.driver, scratch)
                    continue
                record(outcome, planted)
                if outcome == "unnamed" or outcome == "other" or planted_missed(planted,
                                                                                  outcome):
                    save_input(args.keep, reader, index, outcome, planted, text, message)
        finally:
            status, err = driver.close(args.timeout)
            if status not in (0, None) or b"Sanitizer" in err:
                # The leak check at the end of the process, or a report after the last input.
                with lock:
                    state["exits"] += 1
                save_input(args.keep, reader, 999999 - slot, "exit", False, b"", err)
                print("  %s driver %d: exit status %s at its end (saved in %s)" % (
                    reader.name, slot, status, args.keep or "nowhere"), flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for future in [pool.submit(work, slot) for slot in range(args.jobs)]:
            future.result()
    shutil.rmtree(scratch_root, ignore_errors=True)
    return counts, planted_counts, state, time.monotonic() - started


def main_driver(args, chosen):
    """The inputs of every chosen reader through the in-process driver."""
    header = ("%-15s %7s %7s %7s %8s %7s %8s %8s %8s %6s %9s %7s %6s %5s %7s" % (
        "reader", "inputs", "refused", "warned", "accepted", "meaning", "planted", "pl.miss",
        "unnamed", "crash", "sanitizer", "timeout", "other", "exit", "seconds"))
    print(header, flush=True)
    bad = 0
    for reader in chosen:
        with open(reader.source, "rb") as source:
            original = source.read()
        counts, planted_counts, state, seconds = run_reader_in_driver(args, reader, original)
        print("%-15s %7d %7d %7d %8d %7d %8d %8d %8d %6d %9d %7d %6d %5d %7.0f" % (
            reader.name, sum(counts.values()), counts["refused"], counts["warned"],
            counts["accepted"], planted_counts["meaning"],
            sum(v for k, v in planted_counts.items() if isinstance(k, str) and k in OUTCOMES),
            planted_counts["missed"], counts["unnamed"],
            counts["crash"], counts["sanitizer"], counts["timeout"], counts["other"],
            state["exits"], seconds), flush=True)
        kinds = sorted({key[0] for key in planted_counts if isinstance(key, tuple)})
        for kind in kinds:
            print("  %-32s tried %6d refused %6d meaning %4d other %4d" % (
                kind, sum(planted_counts[(kind, v)] for v in ("refused", "meaning", "other")),
                planted_counts[(kind, "refused")], planted_counts[(kind, "meaning")],
                planted_counts[(kind, "other")]), flush=True)
        bad += (counts["crash"] + counts["sanitizer"] + counts["timeout"] + counts["unnamed"] +
                planted_counts["missed"] + state["exits"])
        if state["stop"]:
            print("stopped at the first crash or sanitizer report of %s" % reader.name)
            return 1
    print("crash + sanitizer + timeout + unnamed + planted missed + bad exits: %d" % bad)
    return 1 if bad else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    runner = parser.add_mutually_exclusive_group(required=True)
    runner.add_argument("--coravel", help="the program: one process per input")
    runner.add_argument("--driver", help="bench/fuzz_readers_driver: many inputs per process")
    parser.add_argument("--count", type=int, default=10000, help="mutated inputs per reader")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds per input")
    parser.add_argument("--seconds", type=float, default=0.0,
                        help="stop each reader after this many seconds (0: no limit)")
    parser.add_argument("--seed", type=int, default=5251949)
    parser.add_argument("--readers", default="", help="comma-separated reader names (default all)")
    parser.add_argument("--result-file", required=True)
    parser.add_argument("--result-map", default=example("bc1_epi.map"))
    parser.add_argument("--result-data", default=example("bc1_epi.txt"))
    parser.add_argument("--keep", default="", help="folder for the inputs of bad outcomes")
    parser.add_argument("--planted-share", type=float, default=0.25,
                        help="share of the inputs with a planted fault (1: every input)")
    parser.add_argument("--planted-kinds", default="",
                        help="comma-separated names of the planted faults to plant (default "
                             "all of each reader), e.g. planted_section_key_typo")
    args = parser.parse_args()
    PLANTED_SHARE[0] = args.planted_share

    chosen = [r for r in readers(os.path.abspath(args.result_file),
                                 os.path.abspath(args.result_map),
                                 os.path.abspath(args.result_data))
              if not args.readers or r.name in args.readers.split(",")]
    if args.planted_kinds:
        wanted = args.planted_kinds.split(",")
        for reader in chosen:
            reader.planted = [kind for kind in reader.planted
                              if getattr(kind, "__name__", "") in wanted]
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    if args.driver:
        return main_driver(args, chosen)
    totals = {}
    planted_accepted = {}
    for reader in chosen:
        with open(reader.source, "rb") as source:
            original = source.read()
        rng = random.Random("%d-%s" % (args.seed, reader.name))
        counts = collections.Counter()
        planted_accepts = 0
        started = time.monotonic()
        lock = threading.Lock()
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            pending = set()
            index = 0
            while index < args.count or pending:
                expired = args.seconds and time.monotonic() - started > args.seconds
                while not expired and index < args.count and len(pending) < 2 * args.jobs:
                    text, planted = mutate(original, rng, reader.planted)
                    future = pool.submit(run_one, args.coravel, reader, text, planted,
                                         args.timeout, args.keep, index)
                    future.planted = planted
                    pending.add(future)
                    index += 1
                if not pending:
                    break
                done, pending = concurrent.futures.wait(
                    pending, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    outcome = future.result()
                    with lock:
                        counts[outcome] += 1
                        if planted_missed(future.planted, outcome):
                            planted_accepts += 1
                if expired and index < args.count:
                    index = args.count  # no more inputs; the pending ones finish
        totals[reader.name] = counts
        planted_accepted[reader.name] = planted_accepts
        print("%-14s %6d inputs in %5.0f s: %s; planted missed %d" % (
            reader.name, sum(counts.values()), time.monotonic() - started,
            ", ".join("%s %d" % (o, counts[o]) for o in OUTCOMES), planted_accepts), flush=True)
    bad = sum(totals[r][o] for r in totals for o in ("crash", "sanitizer", "timeout")) + sum(
        planted_accepted.values())
    print("crash + sanitizer + timeout + planted missed: %d" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
