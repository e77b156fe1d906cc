#include "runtime/PrintSystem.h"

#include <QElapsedTimer>
#include <QFile>

#include <cups/cups.h>
#include <cups/pwg.h>

namespace rt::print {

namespace {

constexpr int kAnswerWaitMs = 3000;
// A document handed over whole may be answered late by a busy server: its answer is awaited
// this long in all.
constexpr int kDocumentAnswerWaitMs = 15000;

// One connection to the print system that libcups names (CUPS_SERVER, the client
// configuration, or the local scheduler), waiting at most answerWaitMs() to connect and for
// each answer: past that, the question is given up and answered() says so. A connection that
// hands a document over (awaitsDocumentAnswer) waits up to documentAnswerWaitMs() for the answer
// once the whole request went out, and tells whether it did go out whole (handedOver()).
class Connection {
public:
    explicit Connection(bool awaitsDocumentAnswer = false)
        : awaitsDocumentAnswer_(awaitsDocumentAnswer)
    {
        QElapsedTimer clock;
        clock.start();
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, answerWaitMs(),
                             nullptr);
        if (http_) httpSetTimeout(http_, answerWaitMs() / 1000.0, &Connection::giveUp, this);
        // Turned away at once (no scheduler on the socket, a host that refuses): there is no
        // print system to wait for, which is not the same as one that keeps silent.
        else refused_ = clock.elapsed() < answerWaitMs() / 2;
    }
    ~Connection()
    {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    bool refused() const { return refused_; }
    // False once a question got no answer in time (or there was no connection).
    bool answered() const { return http_ && !timedOut_; }
    // The whole request, document included, was written and only its answer was awaited when
    // the wait ran out: the print server may still make the job.
    bool handedOver() const { return handedOver_; }
    // Why the last question got no good answer: no print system, no answer in time, or the
    // print system's own words.
    QString reason() const
    {
        if (refused_) return QStringLiteral("NO HAY SISTEMA DE IMPRESION EN FUNCIONAMIENTO");
        if (!answered()) return noAnswerText();
        const QString said = QString::fromUtf8(cupsLastErrorString()).trimmed();
        return said.isEmpty() ? QStringLiteral("EL SISTEMA DE IMPRESION NO TOMO EL TRABAJO") : said;
    }

private:
    static int giveUp(http_t* http, void* me)
    {
        auto* c = static_cast<Connection*>(me);
        if (c->awaitsDocumentAnswer_ && httpGetState(http) == HTTP_STATE_POST_SEND) {
            // Called after each answerWaitMs() of silence: the first call finds the request
            // sent whole; the wait goes on until documentAnswerWaitMs() passed since it went.
            if (!c->handedOver_) {
                c->handedOver_ = true;
                c->sinceHandedOver_.start();
            }
            if (c->sinceHandedOver_.elapsed() + answerWaitMs() < documentAnswerWaitMs()) return 1;  // wait on
        }
        c->timedOut_ = true;
        return 0;  // stop waiting
    }
    const bool awaitsDocumentAnswer_;
    http_t* http_ = nullptr;
    bool timedOut_ = false;
    bool refused_ = false;
    bool handedOver_ = false;
    QElapsedTimer sinceHandedOver_;
};

QString text(ipp_attribute_t* attr)
{
    const char* v = ippGetString(attr, 0, nullptr);
    return v ? QString::fromUtf8(v) : QString();
}

// The default printer the user chose for himself, as the print commands read it: LPDEST,
// PRINTER (but "lp", the old name of any printer), then the "Default" line of the user's
// lpoptions file, then of the station's.
QString userDefault()
{
    for (const char* var : {"LPDEST", "PRINTER"}) {
        const QString v = qEnvironmentVariable(var).trimmed();
        if (!v.isEmpty() && !(QByteArray(var) == "PRINTER" && v == QLatin1String("lp"))) return v;
    }
    QString serverRoot = qEnvironmentVariable("CUPS_SERVERROOT");
    if (serverRoot.isEmpty()) serverRoot = QStringLiteral("/etc/cups");
    for (const QString& path : {qEnvironmentVariable("HOME") + QStringLiteral("/.cups/lpoptions"),
                                serverRoot + QStringLiteral("/lpoptions")}) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QString found;
        while (!f.atEnd()) {
            const QStringList words = QString::fromUtf8(f.readLine()).simplified().split(QLatin1Char(' '));
            if (words.size() >= 2 && words[0].compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
                found = words[1];
        }
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace

QString noAnswerText() { return QStringLiteral("LA IMPRESORA NO RESPONDE"); }

int answerWaitMs() { return kAnswerWaitMs; }

int documentAnswerWaitMs() { return kDocumentAnswerWaitMs; }

QString mayStillPrintText(const QString& queue)
{
    return QStringLiteral("LA IMPRESORA NO RESPONDIO A TIEMPO Y EL DOCUMENTO PUEDE IMPRIMIRSE TODAVIA: MIRE LA COLA "
                          "DE %1 ANTES DE IMPRIMIR DE NUEVO")
        .arg(queue.section(QLatin1Char('/'), 0, 0));
}

const Queue* Station::find(const QString& name) const
{
    const QString queue = name.section(QLatin1Char('/'), 0, 0);
    for (const Queue& q : queues)
        if (q.name.compare(queue, Qt::CaseInsensitive) == 0) return &q;
    return nullptr;
}

Station askStation()
{
    Station st;
    Connection c;
    if (c.refused()) {
        st.answered = true;  // no print system: no printers
        return st;
    }
    if (!c.http()) {
        st.error = noAnswerText();
        return st;
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* answer = cupsDoRequest(c.http(), request, "/");
    if (!answer || !c.answered()) {
        if (answer) ippDelete(answer);
        st.error = c.answered() ? c.reason() : noAnswerText();
        return st;
    }
    st.answered = true;
    // "not found" is the answer of a print system without printers.
    if (ippGetStatusCode(answer) <= IPP_STATUS_OK_CONFLICTING) {
        Queue q;
        auto close = [&] {
            if (!q.name.isEmpty()) st.queues.append(q);
            q = Queue();
        };
        for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
            const char* name = ippGetName(a);
            if (!name || ippGetGroupTag(a) != IPP_TAG_PRINTER) {
                close();  // the end of one printer's attributes
                continue;
            }
            const QByteArray n(name);
            if (n == "printer-name") q.name = text(a);
            else if (n == "media-default") q.mediaDefault = text(a);
        }
        close();
    }
    ippDelete(answer);
    if (st.queues.isEmpty()) return st;
    // The user's own default (LPDEST, PRINTER, the lpoptions files) before the server's.
    st.defaultName = userDefault();
    if (st.defaultName.isEmpty()) {
        ipp_t* asked = cupsDoRequest(c.http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
        if (asked && ippGetStatusCode(asked) <= IPP_STATUS_OK_CONFLICTING)
            if (ipp_attribute_t* a = ippFindAttribute(asked, "printer-name", IPP_TAG_NAME)) st.defaultName = text(a);
        if (asked) ippDelete(asked);
        if (!c.answered()) {
            st = Station();
            st.error = noAnswerText();
            return st;
        }
    }
    if (!st.defaultName.isEmpty() && !st.find(st.defaultName)) st.defaultName.clear();
    return st;
}

MediaSize mediaSize(const QString& pwgName)
{
    const QByteArray name = pwgName.toUtf8();
    if (name.isEmpty()) return {};
    pwg_media_t* m = pwgMediaForPWG(name.constData());
    if (!m) m = pwgMediaForLegacy(name.constData());
    if (!m) m = pwgMediaForPPD(name.constData());
    if (!m || m->width <= 0 || m->length <= 0) return {};
    return {m->width / 100.0, m->length / 100.0};
}

Submission submit(const QString& queue, const QString& path, const QString& title, const JobOptions& options)
{
    Submission s;
    if (!QFile::exists(path)) {
        s.reason = QStringLiteral("NO SE PUDO LEER ") + path;
        return s;
    }
    Connection c(true);
    if (!c.http()) {
        s.outcome = c.refused() ? Submission::Refused : Submission::NoAnswer;
        s.reason = c.reason();
        return s;
    }
    // One request carries the job and its whole document (libcups's own job calls look the
    // printer up again on connections of their own, with no bound on the wait). An instance
    // ("queue/instance") names options kept for it; the job goes to its queue.
    const QByteArray dest = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     dest.constData());
    const QByteArray resource = "/printers/" + dest;
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    cups_option_t* opts = nullptr;
    int count = 0;
    for (const auto& [key, value] : options) count = cupsAddOption(key.constData(), value.constData(), count, &opts);
    cupsEncodeOptions2(request, count, opts, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, opts, IPP_TAG_JOB);
    cupsFreeOptions(count, opts);

    ipp_t* answer = cupsDoFileRequest(c.http(), request, resource.constData(), QFile::encodeName(path).constData());
    const ipp_status_t status = answer ? ippGetStatusCode(answer) : cupsLastError();
    ipp_attribute_t* id = answer ? ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = id ? ippGetInteger(id, 0) : 0;
    if (answer) ippDelete(answer);
    if (!c.answered() && c.handedOver()) {
        // The print server had the whole document and did not answer: it may still print it.
        s.outcome = Submission::MayStillPrint;
        s.reason = mayStillPrintText(queue);
    } else if (!c.answered()) {
        s.outcome = Submission::NoAnswer;
        s.reason = noAnswerText();
    } else if (status > IPP_STATUS_OK_CONFLICTING || job <= 0) {
        s.outcome = Submission::Refused;
        s.reason = c.reason();
    } else {
        s.outcome = Submission::Taken;
        s.job = job;
    }
    return s;
}

}  // namespace rt::print
