// Map functions: conversion of a map distance in cM into a recombination fraction, and back.
#pragma once

// Program-wide map function index: 0 Haldane, 1 Haldane with 2r/(1+2r), 2 Kosambi.
// Written by the map readers only.
extern int g_map_function;

namespace GenetFunc {
double haldance(double d);
double haldance_wadington(double d);
double kosambi(double d);
// The map function selected by g_map_function.
double r(double d);
// The inverse map functions: the distance in cM of a recombination fraction 0 <= r < 0.5.
double haldane_distance(double r);
double kosambi_distance(double r);
}  // namespace GenetFunc
