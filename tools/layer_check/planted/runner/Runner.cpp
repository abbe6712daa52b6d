#include "runner/Runner.h"
   #  include <QString>
#include <QtCore/QObject>
#include <QuickSort.h>   // not Qt: a lower-case letter follows the Q
#include <vector>
#include "runner/Missing.h"
