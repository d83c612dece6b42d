// Makes the save-file fixtures with Mono's BinaryFormatter and reads files our writer made.
//   mono nrbf-fixtures.exe write DIR         writes the fixture files into DIR
//   mono nrbf-fixtures.exe read FILE         deserializes FILE and prints its SaveGame fields
//   mono nrbf-fixtures.exe read-newer FILE   the same as a newer version's record (NewerSaveGame)
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

// The player data record, members declared in save-file order.
[Serializable]
public class SaveGame
{
    public int nani;
    public int megalovaniaKazoo;
    public int wtf;
    public int simps;
    public int easterEgg;
    public int canCan;
    public int soundCounter;
    public string lastDay;
    public int timesScoreWasSent;
    public int secretMemeVosko;
    public int unlocked1;
    public int unlocked2;
    public int unlocked3;
    public bool unlocked4;
    public int isOnline;
    public int bestScore;
    public int skin;
    public int skin2;
    public string newsTitle;
    public string newsText;
    public string oldNewsText;
    public string newsPicture;
    public int puzzleBestScore;
    public bool seenAllMemesOnce;
    public bool unlockedRememberToHaveFun;
    public bool unlockedMegalovania;
    public int totalDaysPlayed;
    public int tempPuzzleScore;
    public int puzzleTimesPlayed;
    public bool unlockedBassGuy;
    public bool tenDaysPlayed;
    public bool holySlapUsed;
    public bool beatIt;
    public bool favoritesToggle;
    public bool shareToggle;
    public bool autoLogin;
    public bool tutorialDone;
    public bool newsSeenOnce;
    public bool unlockedImprovise;
    public int unlockedWhisper;
    public bool unlockWhatsUpStronzo;
    public string tempMemeContainer;
    public int cervello;
    public int quorvel;
    public bool referal;
    public int dontDoItPlease;
}

// The record as a newer version of the app might declare it: every member of ours, and members
// it added, among them primitives that ours has none of. Written under the name "SaveGame".
[Serializable]
public class NewerSaveGame
{
    public int nani;
    public int megalovaniaKazoo;
    public int wtf;
    public int simps;
    public int easterEgg;
    public int canCan;
    public int soundCounter;
    public string lastDay;
    public int timesScoreWasSent;
    public int secretMemeVosko;
    public int unlocked1;
    public int unlocked2;
    public int unlocked3;
    public bool unlocked4;
    public int isOnline;
    public int bestScore;
    public int skin;
    public int skin2;
    public int skin3;           // added after skin2
    public double volume;
    public string nickname;
    public string newsTitle;
    public string newsText;
    public string oldNewsText;
    public string newsPicture;
    public int puzzleBestScore;
    public bool seenAllMemesOnce;
    public bool unlockedRememberToHaveFun;
    public bool unlockedMegalovania;
    public int totalDaysPlayed;
    public int tempPuzzleScore;
    public int puzzleTimesPlayed;
    public bool unlockedBassGuy;
    public bool tenDaysPlayed;
    public bool holySlapUsed;
    public bool beatIt;
    public bool favoritesToggle;
    public bool shareToggle;
    public bool autoLogin;
    public bool tutorialDone;
    public bool newsSeenOnce;
    public bool unlockedImprovise;
    public int unlockedWhisper;
    public bool unlockWhatsUpStronzo;
    public string tempMemeContainer;
    public int cervello;
    public int quorvel;
    public bool referal;
    public int dontDoItPlease;
    public long firstPlayed;
    public bool muted;
    public char grade;
    public decimal coins;
    public string motto;        // the same string object as nickname
}

// Something else a program might have serialized into the same place.
[Serializable]
public class PlayerSettings
{
    public int volume;
    public bool muted;
    public string language;
}

// Our writer names its own library; resolve any library's "SaveGame" to the given class.
sealed class AnyLibraryBinder : SerializationBinder
{
    readonly Type saveGame;
    public AnyLibraryBinder(Type saveGame) { this.saveGame = saveGame; }

    public override Type BindToType(string assemblyName, string typeName)
    {
        if (typeName == "SaveGame") return saveGame;
        return Type.GetType(typeName + ", " + assemblyName);
    }

    // Writes NewerSaveGame under the name a newer version's class would have.
    public override void BindToName(Type type, out string assemblyName, out string typeName)
    {
        assemblyName = null;
        typeName = type == typeof(NewerSaveGame) ? "SaveGame" : null;
    }
}

static class Program
{
    static void Write(string path, object graph)
    {
        using (var file = File.Create(path))
            new BinaryFormatter { Binder = new AnyLibraryBinder(typeof(SaveGame)) }.Serialize(file, graph);
        Console.WriteLine("wrote " + path);
    }

    static NewerSaveGame Newer()
    {
        var s = new NewerSaveGame();
        s.bestScore = 64;
        s.newsText = "news";
        s.skin3 = -77;
        s.volume = 0.75;
        s.nickname = "Vosko fan";
        s.firstPlayed = 638000000000000000L;
        s.muted = true;
        s.grade = 'é';
        s.coins = 12.50m;
        s.motto = s.nickname;
        return s;
    }

    static void Print(object record)
    {
        foreach (FieldInfo f in record.GetType().GetFields())
        {
            object v = f.GetValue(record);
            string text = v == null ? "null" : v is bool ? ((bool)v ? "true" : "false")
                        : v is IFormattable ? ((IFormattable)v).ToString(null, System.Globalization.CultureInfo.InvariantCulture)
                        : v.ToString();
            Console.WriteLine(f.Name + " = " + text);
        }
    }

    // Every field set, none equal to another, so a swapped member shows.
    static SaveGame Full()
    {
        var s = new SaveGame();
        int n = 1;
        foreach (FieldInfo f in typeof(SaveGame).GetFields())
        {
            if (f.FieldType == typeof(int)) f.SetValue(s, n * 1000 + 7);
            else if (f.FieldType == typeof(bool)) f.SetValue(s, true);
            n++;
        }
        s.nani = int.MinValue;
        s.dontDoItPlease = int.MaxValue;
        s.soundCounter = -5;
        s.lastDay = "12/31";
        s.newsTitle = "Новости: Ünïcödé ✓ 🎉";
        // 150 bytes and more of UTF-8, so the length prefix takes two bytes.
        s.newsText = "Breaking: " + new string('x', 120) + " — конец 🎤";
        s.oldNewsText = "old news";
        s.newsPicture = "https://example.org/news.png";
        s.tempMemeContainer = "meme1.png,meme2.png,мем3.png";
        return s;
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write")
        {
            string dir = args[1];
            Directory.CreateDirectory(dir);
            Write(Path.Combine(dir, "defaults.bin"), new SaveGame());
            Write(Path.Combine(dir, "full.bin"), Full());
            var shared = new SaveGame();
            shared.newsTitle = "Same news";
            shared.newsText = "Read all about it";
            shared.oldNewsText = shared.newsText;  // one string object: a MemberReference
            shared.tempPuzzleScore = 12;
            shared.unlocked4 = true;
            Write(Path.Combine(dir, "shared_text.bin"), shared);
            Write(Path.Combine(dir, "other_class.bin"),
                  new PlayerSettings { volume = 80, muted = true, language = "it" });
            Write(Path.Combine(dir, "newer_version.bin"), Newer());
            return 0;
        }
        if (args.Length == 2 && (args[0] == "read" || args[0] == "read-newer"))
        {
            Type type = args[0] == "read" ? typeof(SaveGame) : typeof(NewerSaveGame);
            object graph;
            using (var file = File.OpenRead(args[1]))
                graph = new BinaryFormatter { Binder = new AnyLibraryBinder(type) }.Deserialize(file);
            if (graph.GetType() != type)
            {
                Console.Error.WriteLine("root object is " + graph.GetType().FullName + ", not SaveGame");
                return 1;
            }
            Print(graph);
            return 0;
        }
        Console.Error.WriteLine("usage: nrbf-fixtures.exe write DIR | read FILE | read-newer FILE");
        return 2;
    }
}
