#include "shell/authgate/auth_gate_content.h"

namespace quorvinel {

AuthGateContent authGateContent(AuthGateKind kind) {
    switch (kind) {
    case AuthGateKind::Feed:
        return {QStringLiteral("dynamic_feed"),
                QStringLiteral("Социальная лента"),
                QStringLiteral("Войди и оживи свою ленту"),
                QStringLiteral("Пости мысли, делись кадрами, создавай опросы, проходи викторины и собирай реакции."),
                QStringLiteral("Войти"),
                QStringLiteral("Зарегистрироваться"),
                QStringLiteral("Лента друзей"),
                QStringLiteral("Посты • опросы • викторины"),
                {{{QStringLiteral("edit"), QStringLiteral("Свои посты"),
                   QStringLiteral("Пиши заметки, делись впечатлениями и показывай любимые моменты.")},
                  {QStringLiteral("poll"), QStringLiteral("Опросы"),
                   QStringLiteral("Запускай голосования и узнавай мнение других фанатов.")},
                  {QStringLiteral("quiz"), QStringLiteral("Викторины"),
                   QStringLiteral("Создавай задания, проверяй знания и соревнуйся с друзьями.")},
                  {QStringLiteral("favorite"), QStringLiteral("Реакции и друзья"),
                   QStringLiteral("Собирай лайки, комментируй и следи за активностью своих друзей.")}}}};
    case AuthGateKind::MyList:
        return {QStringLiteral("favorite"),
                QStringLiteral("Личная коллекция"),
                QStringLiteral("Веди свой список аниме"),
                QStringLiteral("Сохраняй тайтлы, отмечай серии, сравнивай вкусы и не теряй то, что хочешь посмотреть."),
                QStringLiteral("Войти"),
                QStringLiteral("Создать аккаунт"),
                QStringLiteral("Мой список"),
                QStringLiteral("Смотрю • в планах • просмотрено"),
                {{{QStringLiteral("playlist_add_check"), QStringLiteral("Удобные статусы"),
                   QStringLiteral("Смотрю, в планах, просмотрено, отложено, брошено и пересматриваю.")},
                  {QStringLiteral("tv"), QStringLiteral("Учёт серий"),
                   QStringLiteral("Запоминай текущую серию и быстро продолжай просмотр.")},
                  {QStringLiteral("compare_arrows"), QStringLiteral("Анализ совместимости"),
                   QStringLiteral("Сравнивай свои списки с другими пользователями и находи совпадения.")},
                  {QStringLiteral("push_pin"), QStringLiteral("Избранное под рукой"),
                   QStringLiteral("Закрепляй важные тайтлы и быстро возвращайся к ним.")}}}};
    case AuthGateKind::Profile:
        break;
    }
    return {QStringLiteral("person_2"),
            QStringLiteral("Твой центр Quorvinel"),
            QStringLiteral("Создай профиль и прокачивай себя"),
            QStringLiteral("Открой личную страницу, оформление, ранги, друзей и красивую статистику просмотра."),
            QStringLiteral("Войти"),
            QStringLiteral("Зарегистрироваться"),
            QStringLiteral("Профиль героя"),
            QStringLiteral("Оформление • ранги • достижения"),
            {{{QStringLiteral("auto_awesome"), QStringLiteral("Оформление профиля"),
               QStringLiteral("Шапки, рамки, фоны, анимированные фото и эксклюзивы карусели.")},
              {QStringLiteral("emoji_events"), QStringLiteral("Достижения и ранги"),
               QStringLiteral("Получай XP, открывай звания и показывай прогресс другим.")},
              {QStringLiteral("group"), QStringLiteral("Друзья и общение"),
               QStringLiteral("Добавляй друзей, пиши сообщения и смотри активность пользователей.")},
              {QStringLiteral("donut_large"), QStringLiteral("Статистика списков"),
               QStringLiteral("Смотри, сколько серий, дней и жанров уже собрано в твоей коллекции.")}}}};
}

}  // namespace quorvinel
