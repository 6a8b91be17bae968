#include "generator/banner/ScriptBannerDom.h"

#include "generator/WebViewPlugin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>

#include <utility>

namespace kelvora {
namespace {

// The helpers every script starts with. Objects handed out as references are kept in
// `refs.objects` under their handles; `answer` is what a script returns: {failure: text}
// when a step failed, otherwise {handle, description}, where handle 0 is an empty reference.
// The world's globals live as long as the document, so handles never outlive their objects.
const char kPrelude[] = R"js(
const refs = window.kelvoraBannerRefs || (window.kelvoraBannerRefs = {next: 1, objects: new Map()});
const keep = (object, description) => {
    if (!object) return {handle: 0, description: ''};
    const handle = refs.next++;
    refs.objects.set(handle, object);
    return {handle, description};
};
const held = (handle) => {
    const object = refs.objects.get(handle);
    if (!object) throw new Error('The banner page holds no object ' + handle);
    return object;
};
)js";

// Quotes text as a script string literal.
QString ScriptString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Turns what a script returned into an answer; nothing when it returned nothing usable,
// which happens only when the page went away before the script could answer.
std::optional<BannerDomAnswer> ReadAnswer(const QVariant& result)
{
    if (result.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = result.toMap();
    BannerDomAnswer answer;
    if (map.contains(QStringLiteral("failure"))) {
        answer.failure = map.value(QStringLiteral("failure")).toString();
    } else {
        answer.reference = BannerReference(map.value(QStringLiteral("handle")).toInt(),
                                           map.value(QStringLiteral("description")).toString());
    }
    return answer;
}

}  // namespace

ScriptBannerDom::ScriptBannerDom(WebView& view) : view_(view) {}

void ScriptBannerDom::SetBodyStyleByName(const QString& property, const QString& value, Callback done)
{
    // Each link is looked up by name as it is met, so a missing one fails with the
    // browser's own message, such as reading "style" of a null body.
    Run(QStringLiteral("document.body.style[%1] = %2; return keep(null);")
            .arg(ScriptString(property), ScriptString(value)),
        std::move(done));
}

void ScriptBannerDom::QueryHtmlDocument(Callback done)
{
    Run(QStringLiteral("return document instanceof HTMLDocument"
                       " ? keep(document, 'HTML document ' + document.URL) : keep(null);"),
        std::move(done));
}

void ScriptBannerDom::QueryBody(const BannerReference& document, Callback done)
{
    Run(QStringLiteral("const body = held(%1).body;"
                       " return keep(body, body ? body.tagName + ' of ' + held(%1).URL : '');")
            .arg(document.Handle()),
        std::move(done));
}

void ScriptBannerDom::SetBorderStyle(const BannerReference& element, const QString& value, Callback done)
{
    Run(QStringLiteral("held(%1).style.borderStyle = %2; return keep(null);")
            .arg(element.Handle())
            .arg(ScriptString(value)),
        std::move(done));
}

void ScriptBannerDom::Run(const QString& body, Callback done)
{
    const QString script =
        QStringLiteral(
            "(() => { try { %1 %2 } catch (error) { return {failure: String(error && error.message || error)}; } })()")
            .arg(QString::fromUtf8(kPrelude), body);
    view_.RunScript(script, [done = std::move(done)](const QVariant& result) {
        if (const auto answer = ReadAnswer(result))
            done(*answer);
    });
}

}  // namespace kelvora
