#pragma once
#include <vector>
#include <QuickMath.h>
/* #include <QString> */
