/*
 * Runs tachoreport on the arguments after the program name.
 */
#include "ReportCommand.h"

int main(int argc, char** argv) { return tachoreport::RunReport({argv + 1, argv + argc}); }
