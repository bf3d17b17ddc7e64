// Map functions: conversion of a map distance in cM into a recombination fraction.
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
}  // namespace GenetFunc
