' FNSForm: the settings of the open database (the ".fns" beside it): the index composition, the
' field captions and the working category view, a choice list read by position. It is loaded
' hidden at start-up; its list FNS is where the open database's settings live. FoldIndex, the
' index order ignoring accents, is kept apart in the ".tlo" (the ".fns" list has a fixed length).
Begin Form FNSForm
   Caption     = "DataBase Specific Setup"
   BorderStyle = 3
   MaxButton   = False
   MinButton   = False
   Width       = 5700
   Height      = 6300
   Begin Text3D Title
      Left        = 150
      Top         = 120
      Width       = 5100
      Height      = 390
      BackColor   = &H00C0C0C0&
      ForeColor   = &H00800000&
      FontSize    = 12
      FontBold    = True
      Font3D      = 1
      Caption     = "DataBase Specific Setup"
   End
   Begin Text3D Hint
      Left        = 150
      Top         = 540
      Width       = 5100
      Height      = 225
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Double click an item in order to change it."
   End
   Begin RededuList3D FNS
      Left        = 150
      Top         = 840
      Width       = 5100
      Height      = 4440
      LeftMargin  = 150
      TabIndex    = 0
   End
   Begin CheckBox FoldIndex
      Caption     = "Sort the index ignoring &accents"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      TabIndex    = 1
      Left        = 150
      Top         = 5445
      Width       = 3800
      Height      = 255
   End
   Begin CommandButton OK
      Caption     = "OK"
      Default     = True
      Cancel      = True
      Left        = 4125
      Top         = 5400
      Width       = 1125
      Height      = 345
      TabIndex    = 2
   End
End
