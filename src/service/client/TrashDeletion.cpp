#include "TrashDeletion.h"

#include "KelvraAPI.h"

QCoro::Task<void> sendTrashDeletion(const KelvraAPI &api, QString path, QString token,
                                    CancelToken cancel)
{
    co_await api.requireCapability(token, cancel);
    co_await api.send(KelvraAPI::deleteRequest(path, token), cancel);
}
