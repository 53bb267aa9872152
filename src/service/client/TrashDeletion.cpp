#include "TrashDeletion.h"

#include "KelvraAPI.h"

QCoro::Task<void> sendTrashDeletion(const KelvraAPI &api, QString path, QString token,
                                    CancelToken cancel, TrashAnswer answer)
{
    co_await api.requireCapability(token, cancel);
    KelvraRequest request = KelvraAPI::deleteRequest(path, token);
    request.confirmsAnswer = answer == TrashAnswer::Confirmed;
    co_await api.send(std::move(request), cancel);
}
