' TForm: the Tutorial window. Moving the mouse over a button or field of the main window shows
' its title and its explanation here.
Begin Form TForm
   Caption     = "Tutorial"
   BorderStyle = 1
   MaxButton   = False
   MinButton   = False
   Width       = 4200
   Height      = 2400
   Begin Text3D Topic
      Left        = 150
      Top         = 120
      Width       = 3900
      Height      = 300
      BackColor   = &H00C0C0C0&
      ForeColor   = &H00800000&
      FontBold    = True
      Caption     = "Tutorial"
   End
   Begin Text3D TT
      Left        = 150
      Top         = 450
      Width       = 3900
      Height      = 1560
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = "Position the mouse over a button, window or any object of significance and this window will tutor you."
   End
End
