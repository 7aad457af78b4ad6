#include "container/connexion.hpp"
#include "container/controleur_fixture.hpp"

namespace brindex::test {
namespace {

using enum Politique;
using std::chrono::minutes;

// Which addresses are a sign-in site, which texts name one, what the log keeps of an address.
TEST(SitesConnexion, CorrespondanceExacteEtJournalSansSecret) {
    const auto sites = lireSitesConnexion({{"https://Login.example.com/", "http://login.example",
                                            "https://u@x.example", "https://x.example/p"},
                                           std::nullopt},
                                          std::string("http://127.0.0.2:8080\nftp://x.example"));
    // clang-format off
    const std::pair<const char*, bool> urls[] = {
        {"https://LOGIN.example.com:443/a", true}, {"https://login.example.com./", false},
        {"https://login.example.com:8443/", false}, {"http://login.example.com/", false},
        {"https://login.example.com@evil.example/", false}, {"https://login.example.com.evil.example/", false},
        {"https://xn--lgin-93d.example.com/", false}, {"https://l\xD0\xBEgin.example.com/", false},
        {"http://127.0.0.2:8080/a?b", true}, {"http://127.0.0.2/", false}, {"http://0x7f.0.0.2:8080/", true},
        {"http://login.example/", false}, {"https://x.example/", false}};  // public http, user, path
    const std::pair<const char*, const char*> journal[] = {
        {"https://l.example/authorize?code=abc&state=x#f", "https://l.example/authorize"}, {"https://user:mdp@l.example/p?q", "https://l.example/p"},
        {"https://l.example/a@b/c#SAMLResponse=x", "https://l.example/a@b/c"}, {"mailto:a@b.example?subject=x", "mailto:a@b.example"}};
    // clang-format on
    for (const auto& [url, site] : urls) {
        const auto origine = Origine::depuis(std::string_view(url));
        EXPECT_EQ(origine && sites.contient(*origine), site) << url;
    }
    for (const auto& [url, ligne] : journal) EXPECT_EQ(Journal::adresse(url), ligne);
}

struct Connexion : ControleurTest {
    Connexion() { p.admin.originesConnexion = {"https://login.example"}; }
};

// One view's life through its round trips, step by step.
TEST_F(Connexion, AllerRetourPasAPas) {
    auto& vue = espaceCharge("https://espace.example/wiki");
    controleur->definirBornesConnexion({minutes(10), 3});
    enum class E { auto_, clic, fin, temps, recul, popup };
    const std::string debut = "connexion DEBUT login.example";
    // clang-format off
    // What happens, at which address; the answer, the log's new lines, the bar afterwards.
    const std::tuple<E, const char*, Politique, std::vector<std::string>, bool> etapes[] = {
        {E::auto_, "https://login.example/authorize?code=S", autoriser, {debut}, true},
        {E::fin, "https://login.example/authorize?code=S", autoriser, {"navigation OK https://login.example/authorize"}, true},
        {E::auto_, "https://ailleurs.example/", annuler, {"connexion REFUSEE vers ailleurs.example"}, true},
        {E::clic, "https://ailleurs.example/aide", annuler, {}, true},
        {E::auto_, "https://espace.example/retour?code=S", autoriser, {}, true},
        {E::fin, "https://espace.example/retour?code=S", autoriser, {"navigation OK https://espace.example/retour", "connexion FIN login.example"}, false},
        {E::recul, "", autoriser, {}, false},
        {E::clic, "https://login.example/", autoriser, {debut}, true},
        {E::temps, "", autoriser, {"connexion EXPIREE login.example"}, false},
        {E::auto_, "https://login.example/", autoriser, {debut}, true},
        {E::auto_, "https://login.example/2", autoriser, {}, true},
        {E::auto_, "https://login.example/3", autoriser, {}, true},
        {E::auto_, "https://login.example/4", annuler, {"connexion EXPIREE login.example"}, false},
        {E::auto_, "https://inconnu.example/p", annuler, {"navigation externe automatique REFUSEE vers inconnu.example"}, false},
        {E::popup, "https://login.example/fenetre", autoriser, {debut}, false}};
    // clang-format on
    vue.arriere = {"https://login.example/authorize", "https://espace.example/wiki"};
    for (const auto& [e, url, attendue, lignes, barre] : etapes) {
        const auto avant = lignesJournal().size();
        p.urlsOuvertes.clear();
        if (e == E::clic) controleur->activationUtilisateur();
        const auto type = e == E::clic ? TypeNavigation::lienActive : TypeNavigation::autre;
        Politique politique = autoriser;
        if (e == E::auto_ || e == E::clic) {
            politique = controleur->deciderAction(vue, {url, type, CadreCible::principal});
        } else if (e == E::fin) {
            vue.urlCourante = url;
            controleur->chargementTermine(vue);
        } else if (e == E::temps) {
            p.avancer(minutes(10));
        } else if (e == E::recul) {
            controleur->pagePrecedente();
            EXPECT_EQ(vue.actions.back(), "reculerDe 2") << "past the provider's page";
        } else {
            ASSERT_TRUE(popup(vue, url));
            EXPECT_EQ(secondaire().barre_, "Connexion via login.example");
        }
        p.avancer(minutes(0));
        EXPECT_EQ(politique, attendue) << url;
        const auto toutes = lignesJournal();
        EXPECT_EQ(std::vector(toutes.begin() + static_cast<std::ptrdiff_t>(avant), toutes.end()),
                  lignes)
            << url;
        EXPECT_EQ(fenetre().barre_.value_or(""), barre ? "Connexion via login.example" : "");
        EXPECT_EQ(p.urlsOuvertes.size(), e == E::clic && attendue == annuler ? 1u : 0u) << url;
    }
    EXPECT_EQ(std::pair(fenetre().feuilles.size(), vue.chargements.size()), std::pair(2ul, 3ul))
        << "an expiry says why, and goes back home";
}

// A sign-in request to a site nobody listed asks, once, unless the administrator forbids it.
TEST_F(Connexion, QuestionPourUnSiteInconnu) {
    auto& vue = espaceCharge("https://espace.example/");
    const ActionNavigation oidc{"https://idp.example/auth?client_id=a&response_type=code",
                                TypeNavigation::autre, CadreCible::principal};
    EXPECT_EQ(controleur->deciderAction(vue, oidc), differer);
    EXPECT_EQ(controleur->deciderAction(vue, oidc), annuler) << "one question at a time";
    fenetre().reponsesEnAttente.at(0)({1, ""});
    EXPECT_EQ(controleur->deciderAction(vue, oidc), annuler) << "not asked again";
    p.admin.questionConnexion = false;
    controleur->ouvrirEspace(*normaliserAdresse("https://espace.example/"));
    EXPECT_EQ(controleur->deciderAction(principale(), oidc), annuler) << "forbidden";
    // Nothing of the space has shown: the window says why rather than staying blank.
    p.avancer(minutes(0));
    EXPECT_EQ(fenetre().ecran, FenetreTest::Ecran::erreur);
    EXPECT_NE(fenetre().erreur->detail().find("idp.example, un autre site"), std::string::npos);
}

// Who may ask the user for a password, what the dialog says, and what the user answers.
TEST_F(Connexion, AuthentificationHttp) {
    auto& vue = espaceCharge("https://espace.example/wiki");
    std::vector<std::optional<Identifiants>> reponses;
    const auto demander = [&](DemandeAuthentification d) {
        controleur->authentificationDemandee(
            vue, d, [&](std::optional<Identifiants> i) { reponses.push_back(i); });
    };
    demander({"https", "ailleurs.example", 443, "r"});
    EXPECT_TRUE(reponses.size() == 1 && !reponses[0] && fenetre().feuilles.empty());
    EXPECT_EQ(lignesJournal().back(), "authentification REFUSEE ailleurs.example");
    demander({"https", "espace.example", 443, "", false, false, false, "anne", true});
    EXPECT_TRUE(reponses.size() == 2 && reponses[1]->propose) << "what the user kept";
    demander({"https", "login.example", 443, "Entreprise", false, true, true});
    EXPECT_EQ(fenetre().feuilles.at(0).caseACocher, "Mémoriser");
    fenetre().reponsesEnAttente.at(0)({0, "", false, {"anne", "secret"}, true});
    EXPECT_TRUE(reponses.at(2)->motDePasse == "secret" && reponses[2]->memoriser);
    demander({"http", "proxy.example", 3128, "", true});
    EXPECT_EQ(fenetre().feuilles.at(1).informatif.rfind("Le proxy proxy.example:3128", 0), 0u);
}

// The error view of a network failure tries again when the network comes back, once.
TEST_F(Connexion, RepriseApresPanneReseau) {
    stocker("https://espace.example/");
    using enum Controleur::Reprise;
    for (const auto& [code, evenement, essais] :
         {std::tuple{-1009, reseau, 1u}, {-1004, reveil, 1u}, {-1202, reseau, 0u}}) {
        controleur->demarrer();
        controleur->traiterEchec({"NSURLErrorDomain", code, "x"}, principale());
        const auto vues = p.vues.size();
        for (auto e : {evenement, evenement == reseau ? reveil : reseau}) controleur->reprise(e);
        EXPECT_EQ(p.vues.size() - vues, essais) << code;
    }
}

}  // namespace
}  // namespace brindex::test
