#pragma once
// The record window's whole-value window lives with the windows every part of the program shares.
#include "widgets/UCalaWartosc.h"
