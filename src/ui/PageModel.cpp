/*
 * Passes the parent to QObject, which then owns the model.
 */
#include "PageModel.h"

PageModel::PageModel(QObject *parent)
    : QObject(parent)
{ }
