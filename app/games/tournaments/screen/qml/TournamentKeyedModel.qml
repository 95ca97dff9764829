import QtQuick

// Rows named by keys whose delegates outlive a refresh: sync() moves,
// inserts and removes rows until they match the keys, so the rows of keys
// that stay keep their items (and their keyboard focus).
ListModel {
    id: keyed
    function sync(keys) {
        const wanted = (keys || []).map(k => String(k));
        for (let i = 0; i < wanted.length; ++i) {
            if (i < keyed.count && keyed.get(i).itemKey === wanted[i])
                continue;
            let at = -1;
            for (let j = i + 1; j < keyed.count; ++j) {
                if (keyed.get(j).itemKey === wanted[i]) {
                    at = j;
                    break;
                }
            }
            if (at >= 0)
                keyed.move(at, i, 1);
            else
                keyed.insert(i, { itemKey: wanted[i] });
        }
        if (keyed.count > wanted.length)
            keyed.remove(wanted.length, keyed.count - wanted.length);
    }
}
