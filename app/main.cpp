/*
 * Creates the application object first, because runProgram parents its translator to qApp.
 */
#include "app/Startup.h"

int main(int argc, char** argv) {
    MotoTaxiApplication app(argc, argv);
    return runProgram();
}
