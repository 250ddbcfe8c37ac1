/*
 * Keeps the interface's virtual destructor in one compiled place.
 */
#include "ledgerbook/model/tree/IParamGridView.h"

IParamGridView::~IParamGridView() = default;
