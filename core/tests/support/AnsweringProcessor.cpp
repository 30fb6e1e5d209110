/*
 * One mutex guards both the scripted answer and the request log, so a test can change or read them
 * while another thread seeks.
 */
#include "AnsweringProcessor.h"

#include <QMutexLocker>

namespace Test
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;

AnsweringProcessor::AnsweringProcessor()
{
    SetName(QStringLiteral("AnsweringProcessor"));
    SetStatus(Hv::Enum::ModuleStatus::Idle);
}

AnsweringProcessor::~AnsweringProcessor() = default;

void AnsweringProcessor::SetAnswer(Answer answer)
{
    QMutexLocker lock(&_mutex);
    _answer = std::move(answer);
}

QList<ControlFrame> AnsweringProcessor::Requests() const
{
    QMutexLocker lock(&_mutex);
    return _requests;
}

void AnsweringProcessor::ClearRequests()
{
    QMutexLocker lock(&_mutex);
    _requests.clear();
}

Bucket AnsweringProcessor::SeakFrame(ControlFrame command)
{
    Answer answer;
    {
        QMutexLocker lock(&_mutex);
        // Logged before the answer runs, so a request whose answer throws still shows up in
        // Requests().
        _requests.append(command);
        // A copy, so SetAnswer can replace the member while this call is still running the old
        // function.
        answer = _answer;
    }
    // Outside the lock: an answer may throw, or look at the requests.
    return answer ? answer(command) : Bucket();
}

} // namespace Test
