// Checking the heads of the tables of a result file against the heads the writers write
// (result_text/table_heads.h, the heritability and variance labels of result_text/): whole,
// cell for cell, so that a label misspelt or two labels swapped, which would give a column the
// meaning of another, are refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/result_lines.h"
#include "results/result_sections.h"

// Throws an Error naming the line of the head of the section when no run writes that head
// under the section's key, with the head expected. Sections of other keys, and those without a
// head line, pass.
void CheckTableHead(const ResultLines& lines, const ResultSection& section);

// Throws an Error naming the line of the head of the heritability table (list) when its share
// labels do not name the effects of the head(s) of its effect table (effects, `loci` loci): the
// kinds of effect ("a" of A, A1 or AE2 ...), with the environments when the effects have
// them, and their count. A label misspelt into another kind of effect ("AA" into "AD") reads
// as an effect of another meaning; the heritabilities the writer computes from the same
// effects tell.
void CheckHeadsAgree(const ResultLines& lines, const ResultSection& effects,
                     const ResultSection& list, int loci);

// Throws an Error naming the line of the heritability totals of "_variance_components" when
// a total names effects that the trait's effect tables (sections, one trait block) do not
// hold: dominance ("Q^2(D)") without a dominance effect of a QTL, epistasis ("Q^2(I)",
// "Q^2(A+AA)") without a pair table, triplets ("Q^2(T)") without a triplet table, and
// interactions with the environments ("Q^2(AE)") without such effects.
void CheckTotalsAgree(const ResultLines& lines, const std::vector<ResultSection>& sections);

// The key of the table whose head the cells are ("QTL q^2(a)": "_QTL_heritability"); empty
// when no run writes such a head.
std::string_view KeyOfWrittenHead(const std::vector<std::string_view>& cells);

// The labels of a line of variance shares: a label wider than its cell runs into the next
// one ("V(A+AA+AAA)/V(P)V(AE)/V(P)"), so a label also ends at a ")" that a letter follows.
std::vector<std::string_view> ShareLabels(std::string_view line);
